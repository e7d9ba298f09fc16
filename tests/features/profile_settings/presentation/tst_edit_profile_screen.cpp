#include "account_fixture.h"

#include "features/profile_settings/presentation/edit_profile_screen.h"
#include "platform/json/json_codec.h"
#include "platform/ui/date_time_pickers.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/modal_dialog.h"
#include "shared/widgets/multi_line_field.h"
#include "support/test_main.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTextCursor>

#include <algorithm>

#include <ctime>

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kUserPath = QStringLiteral("/api/users/2");

QByteArray record(const QString &extra)
{
    return QStringLiteral(R"({"id":2,"nom":"Koné","prenoms":"Issa","email":"issa@club.test","telephone":"0701"%1})")
        .arg(extra)
        .toUtf8();
}

} // namespace

class TestEditProfileScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // West of UTC: a date kept as UTC midnight is the evening before in local time.
        qputenv("TZ", "America/Los_Angeles");
        tzset();
        prepareTestEnvironment();
        useAppTheme();
    }
    void cleanup()
    {
        m_f.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void genreIsSeededOnlyFromTheTwoChoices_data();
    void genreIsSeededOnlyFromTheTwoChoices();
    void birthDateRoundTrip_data();
    void birthDateRoundTrip();
    void sendsTheFourteenKeysInOrder();
    void failedLoadShowsTheRetryAndNoForm();
    void savedUserBecomesTheSignedInUser();
    void refusalKeepsTheForm();
    void refusedFieldsShowUnderTheirFields();
    void textsPastTheServersLimitsAreKeptAndRefused();
    void onlyAChangedProfileAsksBeforeLeaving();
    void avatarUploadKeepsWhatWasTyped();
    void datePickerOffersBirthDates_data();
    void datePickerOffersBirthDates();

private:
    EditProfileScreen *open(const QByteArray &answer, int status = 200)
    {
        m_f = std::make_unique<AccountFixture>();
        m_f->server.setRoute("GET", kUserPath, ScriptedResponse::json(status, answer));
        return m_f->show(new EditProfileScreen(m_f->container));
    }
    EditProfileScreen *openSeeded(const QString &extra)
    {
        EditProfileScreen *screen = open(record(extra));
        if (!QTest::qWaitFor([screen] { return screen->isSeeded(); }))
            return nullptr;
        return screen;
    }
    QByteArray saved(EditProfileScreen *screen)
    {
        m_f->server.setRoute("PUT", kUserPath, ScriptedResponse::json(200, record({})));
        buttonOf(screen, QStringLiteral("Enregistrer les modifications"))->click();
        if (!QTest::qWaitFor([screen] { return !screen->isSaving(); }))
            return {};
        const auto requests = m_f->server.requestsTo(kUserPath);
        return requests.constLast().method == "PUT" ? requests.constLast().body : QByteArray();
    }

    std::unique_ptr<AccountFixture> m_f;
};

void TestEditProfileScreen::genreIsSeededOnlyFromTheTwoChoices_data()
{
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Masculin") << R"(,"genre":"Masculin")"
                              << "Masculin";
    QTest::newRow("Féminin") << R"(,"genre":"Féminin")"
                             << "Féminin";
    QTest::newRow("lower case") << R"(,"genre":"masculin")"
                                << "—";
    QTest::newRow("another word") << R"(,"genre":"Autre")"
                                  << "—";
    QTest::newRow("absent") << ""
                            << "—";
}

void TestEditProfileScreen::genreIsSeededOnlyFromTheTwoChoices()
{
    QFETCH(QString, extra);
    QFETCH(QString, shown);
    EditProfileScreen *screen = openSeeded(extra);
    QVERIFY(screen);
    auto *genre = visibleChild<ui::DropDown>(screen, [](ui::DropDown *d) { return d->label() == u"Genre"; });
    QCOMPARE(genre->comboBox()->currentText(), shown);
    QCOMPARE(screen->genre().has_value(), shown != u"—");
}

void TestEditProfileScreen::birthDateRoundTrip_data()
{
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("sent");
    QTest::newRow("date") << R"(,"date_de_naissance":"1990-05-12")"
                          << "12 mai 1990"
                          << R"("1990-05-12")";
    QTest::newRow("UTC midnight") << R"(,"date_de_naissance":"1990-05-12T00:00:00.000000Z")"
                                  << "12 mai 1990"
                                  << R"("1990-05-12")";
    QTest::newRow("absent") << ""
                            << "—"
                            << "null";
    QTest::newRow("unreadable") << R"(,"date_de_naissance":"hier")"
                                << "—"
                                << "null";
}

void TestEditProfileScreen::birthDateRoundTrip()
{
    QFETCH(QString, extra);
    QFETCH(QString, shown);
    QFETCH(QString, sent);
    QVERIFY(QDateTime(QDate(1990, 5, 12), QTime(0, 0)).offsetFromUtc() < 0);
    EditProfileScreen *screen = openSeeded(extra);
    QVERIFY(screen);
    QCOMPARE(screen->birthText(), shown);
    QCOMPARE(fieldOf(screen, QStringLiteral("Date de naissance"))->text(), shown);
    // Every save sends the same day back.
    for (int save = 0; save < 2; ++save)
        QVERIFY2(saved(screen).contains((QStringLiteral(R"("date_de_naissance":)") + sent).toUtf8()),
                 qPrintable(QString::number(save)));
}

void TestEditProfileScreen::sendsTheFourteenKeysInOrder()
{
    EditProfileScreen *screen = openSeeded(R"(,"profession":"Coach","ville":"Abidjan","linkedin":"in/issa")");
    QVERIFY(screen);
    typeInto(fieldOf(screen, QStringLiteral("Prénom")), QStringLiteral("  Issa B. "));
    typeInto(fieldOf(screen, QStringLiteral("Pays")), QStringLiteral("   "));
    auto *biography =
        visibleChild<MultiLineField>(screen, [](MultiLineField *f) { return f->label() == u"Biographie"; });
    QTest::keyClicks(biography->editor(), QStringLiteral("Milieu"));
    QTest::keyClick(biography->editor(), Qt::Key_Return);
    QTest::keyClicks(biography->editor(), QStringLiteral("Capitaine "));
    QCOMPARE(
        saved(screen),
        QByteArray(
            R"({"nom":"Koné","prenoms":"Issa B.","profession":"Coach","adresse":"","biographie":"Milieu\nCapitaine",)"
            R"("citation":"","ville":"Abidjan","pays":"","genre":null,"date_de_naissance":null,)"
            R"("facebook":"","instagram":"","twitter":"","linkedin":"in/issa"})"));
}

void TestEditProfileScreen::failedLoadShowsTheRetryAndNoForm()
{
    EditProfileScreen *screen = open(R"({"message":"Serveur indisponible"})", 500);
    QTRY_VERIFY(buttonOf(screen, QStringLiteral("Réessayer")));
    QVERIFY(!buttonOf(screen, QStringLiteral("Enregistrer les modifications")));
    QVERIFY(!screen->isSeeded());
    m_f->server.setRoute("GET", kUserPath, ScriptedResponse::json(200, record(R"(,"genre":"Féminin")")));
    buttonOf(screen, QStringLiteral("Réessayer"))->click();
    QTRY_VERIFY(screen->isSeeded());
    QVERIFY(buttonOf(screen, QStringLiteral("Enregistrer les modifications")));
    QCOMPARE(fieldOf(screen, QStringLiteral("Nom de famille"))->text(), QStringLiteral("Koné"));
}

void TestEditProfileScreen::savedUserBecomesTheSignedInUser()
{
    EditProfileScreen *screen = openSeeded({});
    QVERIFY(screen);
    QVERIFY(!fieldOf(screen, QStringLiteral("Adresse e-mail"))->isEnabled());
    QCOMPARE(fieldOf(screen, QStringLiteral("Numéro de téléphone"))->text(), QStringLiteral("0701"));
    m_f->server.setRoute(
        "PUT", kUserPath,
        ScriptedResponse::json(200, record(R"(,"prenoms":"Ibrahim")").replace(R"("prenoms":"Issa",)", "")));
    typeInto(fieldOf(screen, QStringLiteral("Prénom")), QStringLiteral("Ibrahim"));
    buttonOf(screen, QStringLiteral("Enregistrer les modifications"))->click();
    QVERIFY(screen->isSaving());
    QTRY_VERIFY(!screen->isSaving());
    QCOMPARE(m_f->user()->prenoms, std::optional<QString>(QStringLiteral("Ibrahim")));
}

void TestEditProfileScreen::refusalKeepsTheForm()
{
    EditProfileScreen *screen = openSeeded({});
    QVERIFY(screen);
    m_f->server.setRoute("PUT", kUserPath, ScriptedResponse::json(422, R"({"message":"Ce champ est requis."})"));
    typeInto(fieldOf(screen, QStringLiteral("Ville")), QStringLiteral("Bouaké"));
    buttonOf(screen, QStringLiteral("Enregistrer les modifications"))->click();
    QTRY_VERIFY(labelOf(screen, QStringLiteral("Ce champ est requis.")));
    QCOMPARE(fieldOf(screen, QStringLiteral("Ville"))->text(), QStringLiteral("Bouaké"));
    QCOMPARE(m_f->user()->prenoms, std::optional<QString>(QStringLiteral("Issa")));
}

// The refusal of a field the page shows goes under it (a text of several lines too); one of a
// field the user cannot change goes to the error line.
void TestEditProfileScreen::refusedFieldsShowUnderTheirFields()
{
    EditProfileScreen *screen = openSeeded({});
    QVERIFY(screen);
    m_f->server.setRoute("PUT", kUserPath, ScriptedResponse::json(422, R"({"message":"Ce champ est requis.",
        "errors":{"ville":["Ce champ est requis."],"biographie":["Ce champ ne doit pas dépasser 1000 caractères."],
                  "email":["Adresse refusée."]}})"));
    buttonOf(screen, QStringLiteral("Enregistrer les modifications"))->click();
    QTRY_VERIFY(!screen->isSaving());
    QCOMPARE(fieldOf(screen, QStringLiteral("Ville"))->errorText(), QStringLiteral("Ce champ est requis."));
    const auto *biography = screen->findChild<MultiLineField *>();
    QVERIFY(biography);
    QList<ui::InputDecorator *> decorated = screen->findChildren<ui::InputDecorator *>();
    QVERIFY(std::ranges::any_of(decorated, [](const ui::InputDecorator *field) {
        return field->label() == QStringLiteral("Biographie") &&
            field->errorText() == QStringLiteral("Ce champ ne doit pas dépasser 1000 caractères.");
    }));
    QVERIFY(labelOf(screen, QStringLiteral("Adresse refusée.")));
    QVERIFY(!labelOf(screen, QStringLiteral("Ce champ est requis.")));
}

void TestEditProfileScreen::textsPastTheServersLimitsAreKeptAndRefused()
{
    EditProfileScreen *screen = openSeeded({});
    QVERIFY(screen);
    typeInto(fieldOf(screen, QStringLiteral("Nom de famille")), QString(130, QLatin1Char('k')));
    QCOMPARE(fieldOf(screen, QStringLiteral("Nom de famille"))->text(), QString(130, QLatin1Char('k')));
    QCOMPARE(fieldOf(screen, QStringLiteral("Nom de famille"))->errorText(),
             QStringLiteral("100 caractères maximum : 30 de trop"));
    typeInto(fieldOf(screen, QStringLiteral("Ville")), QString(1200, QLatin1Char('v')));
    QCOMPARE(fieldOf(screen, QStringLiteral("Ville"))->text().size(), 1200);
    // Several lines: what is pasted in the middle is kept, the text around it too.
    MultiLineField *quote = nullptr;
    for (MultiLineField *field : screen->findChildren<MultiLineField *>())
        if (field->label() == QStringLiteral("Citation"))
            quote = field;
    QVERIFY(quote);
    quote->setText(QString(990, QLatin1Char('a')) + QStringLiteral("zz"));
    QTextCursor cursor = quote->editor()->textCursor();
    cursor.setPosition(990);
    quote->editor()->setTextCursor(cursor);
    quote->editor()->insertPlainText(QString(20, QLatin1Char('b')));
    QCOMPARE(quote->text(), QString(990, QLatin1Char('a')) + QString(20, QLatin1Char('b')) + QStringLiteral("zz"));
    QCOMPARE(quote->errorText(), u"1\u202F000 caractères maximum : 12 de trop"_qs);

    // Saving is refused, each field saying by how much, and nothing is sent.
    buttonOf(screen, QStringLiteral("Enregistrer les modifications"))->click();
    QCOMPARE(fieldOf(screen, QStringLiteral("Ville"))->errorText(), u"1\u202F000 caractères maximum : 200 de trop"_qs);
    QCOMPARE(quote->errorText(), u"1\u202F000 caractères maximum : 12 de trop"_qs);
    QTest::qWait(0);
    for (const RecordedRequest &request : m_f->server.requestsTo(kUserPath))
        QCOMPARE(request.method, QByteArray("GET"));
}

// The profile as loaded leaves at once; once edited, going back asks first.
void TestEditProfileScreen::onlyAChangedProfileAsksBeforeLeaving()
{
    EditProfileScreen *screen = openSeeded(R"(,"genre":"Masculin")");
    QVERIFY(screen);
    QVERIFY(screen->mayGoBack());
    typeInto(fieldOf(screen, QStringLiteral("Ville")), QStringLiteral("Bouaké"));
    QVERIFY(!screen->mayGoBack());
    QTRY_VERIFY(screen->findChild<ui::ModalDialog *>(QStringLiteral("confirmationDialog")));
    screen->findChild<ui::ModalDialog *>(QStringLiteral("confirmationDialog"))->reject();
    QTRY_VERIFY(!screen->findChild<ui::ModalDialog *>(QStringLiteral("confirmationDialog")));
    typeInto(fieldOf(screen, QStringLiteral("Ville")), QString());
    QVERIFY(screen->mayGoBack());
}

void TestEditProfileScreen::avatarUploadKeepsWhatWasTyped()
{
    EditProfileScreen *screen = openSeeded({});
    QVERIFY(screen);
    const QString picture = m_f->folder.filePath(QStringLiteral("portrait.png"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::green);
    QVERIFY(image.save(picture));
    // The prepared copies are made in a folder of this test's own, to see that they go.
    const QString temporary = m_f->folder.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(temporary));
    qputenv("TMPDIR", QFile::encodeName(temporary));
    const auto restoreTemporary = qScopeGuard([] { qunsetenv("TMPDIR"); });
    const QString avatarPath = QStringLiteral("/api/users/2/avatar");
    m_f->server.setRoute("POST", avatarPath, ScriptedResponse::json(422, R"({"message":"Photo refusée."})"));
    screen->uploadAvatarFrom(picture);
    QTRY_VERIFY(labelOf(screen, QStringLiteral("Photo refusée.")));
    QVERIFY(!screen->isPreparingAvatar());
    QVERIFY(!m_f->user()->avatar);
    QTRY_VERIFY(QDir(temporary).isEmpty());

    typeInto(fieldOf(screen, QStringLiteral("Ville")), QStringLiteral("Bouaké"));
    m_f->server.setRoute("POST", avatarPath, ScriptedResponse::json(200, record(R"(,"avatar":"users/a.png")")));
    const qsizetype loads = m_f->server.requestsTo(kUserPath).size();
    screen->uploadAvatarFrom(picture);
    QTRY_COMPARE(m_f->user()->avatar, std::optional<QString>(QStringLiteral("users/a.png")));
    const RecordedRequest sent = m_f->server.requestsTo(avatarPath).constLast();
    QVERIFY(sent.body.contains("name=\"avatar\"; filename=\"kelza-image-"));
    QTRY_VERIFY(QDir(temporary).isEmpty());
    QVERIFY(QFile::exists(picture));
    // The record reloads; what was typed stays.
    QTRY_COMPARE(m_f->server.requestsTo(kUserPath).size(), loads + 1);
    QTest::qWait(0);
    QCOMPARE(fieldOf(screen, QStringLiteral("Ville"))->text(), QStringLiteral("Bouaké"));
}

void TestEditProfileScreen::datePickerOffersBirthDates_data()
{
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QDate>("initial");
    QTest::newRow("no date: twenty years back") << "" << QDate(QDate::currentDate().year() - 20, 1, 1);
    QTest::newRow("stored date") << R"(,"date_de_naissance":"1990-05-12")" << QDate(1990, 5, 12);
}

void TestEditProfileScreen::datePickerOffersBirthDates()
{
    QFETCH(QString, extra);
    QFETCH(QDate, initial);
    EditProfileScreen *screen = openSeeded(extra);
    QVERIFY(screen);
    QTest::mouseClick(fieldOf(screen, QStringLiteral("Date de naissance"))->lineEdit(), Qt::LeftButton);
    QTRY_VERIFY(screen->findChild<ui::DatePickerDialog *>());
    auto *picker = screen->findChild<ui::DatePickerDialog *>();
    QCOMPARE(picker->windowTitle(), QStringLiteral("Date de naissance"));
    QStringList texts;
    for (const QLabel *label : picker->findChildren<QLabel *>())
        texts.append(label->text());
    QVERIFY(texts.contains(QStringLiteral("Date de naissance")));
    QVERIFY(!texts.contains(QStringLiteral("Select date")));
    auto *calendar = picker->findChild<QCalendarWidget *>();
    QCOMPARE(calendar->minimumDate(), QDate(1930, 1, 1));
    QCOMPARE(calendar->maximumDate(), QDate::currentDate());
    QCOMPARE(picker->selectedDate(), initial);
    picker->setSelectedDate(QDate(1985, 3, 7));
    picker->accept();
    QTRY_COMPARE(screen->birthText(), QStringLiteral("7 mars 1985"));
    QVERIFY(saved(screen).contains(R"("date_de_naissance":"1985-03-07")"));
}

KELZA_TEST_MAIN(TestEditProfileScreen)
#include "tst_edit_profile_screen.moc"
