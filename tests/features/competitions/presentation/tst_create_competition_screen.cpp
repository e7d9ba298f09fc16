/*
 * Drives the competition form as a creation and as an edit, and checks its messages, its starting
 * values and the requests a save sends. open() puts the form above "/home", so a location of
 * "/home" later on tells that the form has closed. Tests then fill and submit it through its own
 * widgets and read back what the server recorded: requestsText() for the order of the requests,
 * field() for the values in a body. The server's answers must be set before the submit that needs
 * them.
 */
#include "competition_records.h"

#include "features/competitions/presentation/create_competition_screen.h"
#include "platform/async/detached_task.h"
#include "platform/routing/placeholder_page.h"
#include "platform/ui/button.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/form.h"
#include "platform/ui/selection_controls.h"
#include "platform/ui/text_field.h"
#include "shared/widgets/multi_line_field.h"
#include "support/test_main.h"

#include <QImage>
#include <QLineEdit>

#include <boost/json/serialize.hpp>

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kCompetitions = QStringLiteral("/api/competitions");
// The id 55 here is what the form learns from a creation; the "/55" in the later paths comes from
// it.
const QByteArray kCreated = competitionJson(55, QStringLiteral("Coupe des Lagunes"), 7);

// Builds the competition through fromJson(), so odd stored values reach the form as they would
// from a server's record. Its id, 12, is the one in the path of the PUT.
Competition edited(const QByteArray &extra)
{
    return Competition::fromJson(
        boost::json::parse(competitionJson(12, QStringLiteral("Coupe d'été"), 7, extra).toStdString()).as_object());
}

// One text such as "POST /a|PUT /b" checks the order of the requests and the absence of others in
// a single comparison.
QString requestsText(const QList<RecordedRequest> &requests)
{
    QStringList lines;
    for (const RecordedRequest &request : requests)
        lines.append(QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path);
    return lines.join(QLatin1Char('|'));
}

// at() throws on an absent key, so a key that was not sent is told apart from one sent as null,
// which reads as "null". Values other than null must be strings.
QString field(const boost::json::object &body, const char *key)
{
    const boost::json::value &value = body.at(key);
    return value.is_null() ? QStringLiteral("null") : QString::fromStdString(std::string(value.as_string()));
}

// Turns a task with a result into one without, as startDetached() is used here. `page` is taken by
// value so that it lives in the coroutine's own frame until it has finished.
QCoro::Task<> ignoreResult(QCoro::Task<std::any> page)
{
    co_await std::move(page);
}

} // namespace

class TestCreateCompetitionScreen : public QObject
{
    Q_OBJECT

private:
    // Holds the picture files, which must still exist when a picker hands out their path.
    TemporaryFolder m_files;

    // A picker choosing a picture `width` by `height`.
    ui::ImagePicker picker(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        // The name is the same on each call, so a new picture overwrites the one before; use one
        // picker at a time.
        const QString path = m_files.filePath(QStringLiteral("cover.jpg"));
        image.save(path);
        // Answers at once with the path, ignoring the parent and the source, so no dialog opens.
        // The path is captured by copy because the lambda outlives this call.
        return [path](QWidget *, ui::ImageSource) { return std::optional(path); };
    }

    // The form on top of a page that sends nothing: a creation, or the edit of `competition`.
    static CreateCompetitionScreen *open(ScreenFixture &f, std::optional<Competition> competition = std::nullopt)
    {
        f.start(competitionScreensRoutes() + labelRoutes({QStringLiteral("/home")}), QStringLiteral("/home"));
        // An edit differs from a creation by the competition passed along with the same location.
        // push() returns a task and this function is no coroutine, so the task runs detached while
        // the wait below goes on.
        if (competition)
            startDetached(
                ignoreResult(Navigation(f.container).push(QStringLiteral("/competitions/create"), *competition)),
                "open the edit");
        else
            Navigation(f.container).open(QStringLiteral("/competitions/create"));
        CreateCompetitionScreen *screen = nullptr;
        // Null when the form does not appear in time, which lets the caller fail on its QVERIFY.
        const bool shown = QTest::qWaitFor([&] { return (screen = f.page<CreateCompetitionScreen>()) != nullptr; });
        return shown ? screen : nullptr;
    }

    // Sets just what a creation requires. Season, description, date and time stay empty, and the
    // spaces around the name are there to be trimmed.
    static void fill(CreateCompetitionScreen *screen)
    {
        screen->nameField()->setText(QStringLiteral("  Coupe des Lagunes "));
        screen->categoryChoice()->setCurrentValue(QStringLiteral("Junior"));
        screen->genderChoice()->setCurrentValue(QStringLiteral("Masculin"));
        screen->termsBox()->setChecked(true);
    }

    // Clicks the real button, so that the form's own checks run before a save.
    static void submit(CreateCompetitionScreen *screen)
    {
        QTest::mouseClick(screen->form()->submitButton(), Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    // The texts of a creation, the first field focused, and every message before anything
    // is sent: the fields' own, then the terms'.
    void messagesBeforeAnyRequest()
    {
        ScreenFixture f;
        f.signIn(manager);
        CreateCompetitionScreen *screen = open(f);
        QVERIFY(screen);
        QCOMPARE(screen->title(), QStringLiteral("Créer une compétition"));
        QCOMPARE(screen->submitButton()->text(), QStringLiteral("CRÉER LA COMPÉTITION"));
        QCOMPARE(screen->dateField()->text(), QStringLiteral("Choisir"));
        QCOMPARE(screen->timeField()->text(), QStringLiteral("Choisir"));
        QCOMPARE(screen->findChild<QLabel *>("managerName")->text(), QStringLiteral("Issa Koné"));
        QVERIFY(!screen->termsBox()->isChecked());
        QTRY_VERIFY(screen->nameField()->lineEdit()->hasFocus());

        // Spaces alone count as no name, and Return in the field submits like the button.
        screen->nameField()->setText(QStringLiteral("   "));
        QTest::keyClick(screen->nameField()->lineEdit(), Qt::Key_Return);
        QCOMPARE(screen->nameField()->errorText(), QStringLiteral("Le nom est requis"));
        QCOMPARE(screen->categoryChoice()->errorText(), QStringLiteral("Choisissez une catégorie"));
        QCOMPARE(screen->genderChoice()->errorText(), QStringLiteral("Choisissez un genre"));
        // The terms are unticked here as well, yet the form shows no message of its own: they are
        // looked at once the fields are valid.
        QCOMPARE(screen->form()->error(), QString());

        // The fields are now valid, which leaves the terms as the one thing missing.
        fill(screen);
        screen->termsBox()->setChecked(false);
        submit(screen);
        QCOMPARE(screen->categoryChoice()->errorText(), QString());
        QCOMPARE(screen->form()->error(), CreateCompetitionScreen::termsMessage);
        // Lets pending events run, so that a request started by the submits would have a chance to
        // show up.
        QTest::qWait(0);
        QCOMPARE(f.server.requests().size(), 0);
        // Ticking the box takes the message away at once, without another submit.
        screen->termsBox()->setChecked(true);
        QCOMPARE(screen->form()->error(), QString());
    }

    // Escape closes an unchanged form.
    void escapeGoesBack()
    {
        ScreenFixture f;
        f.signIn(manager);
        CreateCompetitionScreen *screen = open(f);
        QVERIFY(screen);
        installBackKeys(*f.router);
        // Keyboard focus follows the active window, so the window is activated before the wait for
        // the field's focus and the key press.
        QApplication::setActiveWindow(&f.window);
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        QTRY_VERIFY(screen->nameField()->lineEdit()->hasFocus());
        QTest::keyClick(screen->nameField()->lineEdit(), Qt::Key_Escape);
        QTRY_COMPARE(f.router->location(), QStringLiteral("/home"));
    }

    // `time` is the text on the button and `sentTime` the value in the draft, where "null" stands
    // for no value. They differ when a stored time cannot be read: the button says "Choisir" and
    // the draft holds nothing.
    void seededFromTheEditedCompetition_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("gender");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("sentTime");
        QTest::newRow("known values, time with seconds")
            << QByteArray(R"("categorie":"Cadet","genre":"Féminin","date_debut":"2025-03-01","heure_debut":"15:30:00")")
            << "Cadet"
            << "Féminin"
            << "1 mars 2025"
            << "15:30"
            << "15:30";
        // Values the choices do not offer leave them empty. "2025-08-15 18:00:00" keeps its date
        // part, and its 18:00 is not used as the start time; "1530" has no colon and is dropped.
        QTest::newRow("unknown category and gender, time without colon")
            << QByteArray(
                   R"("categorie":"U17","genre":"Mixte","date_debut":"2025-08-15 18:00:00","heure_debut":"1530")")
            << ""
            << ""
            << "15 août 2025"
            << "Choisir"
            << "null";
        QTest::newRow("nothing stored") << QByteArray() << ""
                                        << ""
                                        << "Choisir"
                                        << "Choisir"
                                        << "null";
    }

    // An edit opens with the stored values the form can hold, the terms ticked.
    void seededFromTheEditedCompetition()
    {
        QFETCH(QByteArray, extra);
        QFETCH(QString, category);
        QFETCH(QString, gender);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QString, sentTime);
        ScreenFixture f;
        f.signIn(manager);
        CreateCompetitionScreen *screen = open(f, edited(extra));
        QVERIFY(screen);
        QCOMPARE(screen->title(), QStringLiteral("Modifier la compétition"));
        QCOMPARE(screen->submitButton()->text(), QStringLiteral("ENREGISTRER"));
        QCOMPARE(screen->nameField()->text(), QStringLiteral("Coupe d'été"));
        // An empty text here means that nothing is selected.
        QCOMPARE(screen->categoryChoice()->currentValue().toString(), category);
        QCOMPARE(screen->genderChoice()->currentValue().toString(), gender);
        QCOMPARE(screen->dateField()->text(), date);
        QCOMPARE(screen->timeField()->text(), time);
        QCOMPARE(screen->draft().heureDebut.value_or(QStringLiteral("null")), sentTime);
        QVERIFY(screen->termsBox()->isChecked());
        // Filling in the stored values must not count as a change, even when one of them was
        // dropped on the way, as "U17" is.
        QVERIFY(!screen->form()->isChanged());
    }

    // An edit sends every key: emptied texts and an unreadable time as null, a time with
    // seconds as HH:MM; then the page closes.
    void editSendsEveryKey()
    {
        ScreenFixture f;
        f.signIn(manager);
        f.server.setRoute("PUT", kCompetitions + QStringLiteral("/12"),
                          ScriptedResponse::json(200, competitionJson(12, QStringLiteral("Coupe"), 7)));
        CreateCompetitionScreen *screen =
            open(f, edited(R"("categorie":"Cadet","genre":"Masculin","saison":"2025","description":"Été",
                         "date_debut":"2025-03-01","heure_debut":"15:30:00")"));
        QVERIFY(screen);
        // Spaces alone and an empty text must both end up as null in the body.
        screen->seasonField()->setText(QStringLiteral("  "));
        screen->descriptionField()->setText(QString());
        submit(screen);
        QTRY_COMPARE(f.server.requestsTo(kCompetitions + QStringLiteral("/12")).size(), 1);
        const boost::json::object body = f.server.requests().first().jsonBody().as_object();
        // Seven is the number of keys compared below, so an additional key would fail here.
        QCOMPARE(body.size(), std::size_t(7));
        QCOMPARE(field(body, "nom"), QStringLiteral("Coupe d'été"));
        QCOMPARE(field(body, "description"), QStringLiteral("null"));
        QCOMPARE(field(body, "saison"), QStringLiteral("null"));
        QCOMPARE(field(body, "categorie"), QStringLiteral("Cadet"));
        QCOMPARE(field(body, "genre"), QStringLiteral("Masculin"));
        QCOMPARE(field(body, "date_debut"), QStringLiteral("2025-03-01"));
        QCOMPARE(field(body, "heure_debut"), QStringLiteral("15:30"));
        QTRY_COMPARE(f.router->location(), QStringLiteral("/home"));
    }

    // A creation with a cover: the save, then the cover to the new id, the picture at most
    // 1600 wide; then the page closes.
    void creationWithACover()
    {
        ScreenFixture f;
        f.signIn(manager);
        f.server.setRoute("POST", kCompetitions, ScriptedResponse::json(201, kCreated));
        // The path holds the new id, so the cover can be sent only after the creation has been
        // answered.
        f.server.setRoute("POST", kCompetitions + QStringLiteral("/55/photo"), ScriptedResponse::json(200, kCreated));
        CreateCompetitionScreen *screen = open(f);
        QVERIFY(screen);
        screen->setCoverPicker(picker(2400, 1200));
        QTest::mouseClick(screen->findChild<QAbstractButton *>("competitionCover"), Qt::LeftButton);
        QTRY_VERIFY(screen->pickedCover());
        // 2400 by 1200 is scaled by 1600/2400, or two thirds, to 1600 by 800: the proportions are
        // kept.
        QCOMPARE(screen->pickedCover()->size(), QSize(1600, 800));
        // Picking sends nothing; the picture is kept until the save.
        QCOMPARE(f.server.requests().size(), 0);
        fill(screen);
        submit(screen);
        // Once "/home" is back both requests are recorded, so the list can be compared without
        // further waiting.
        QTRY_COMPARE(f.router->location(), QStringLiteral("/home"));
        QCOMPARE(requestsText(f.server.requests()),
                 QStringLiteral("POST /api/competitions|POST /api/competitions/55/photo"));
        const boost::json::object body = f.server.requests().first().jsonBody().as_object();
        QCOMPARE(field(body, "nom"), QStringLiteral("Coupe des Lagunes"));
        QCOMPARE(field(body, "description"), QStringLiteral("null"));
        // The photo goes out as a form part named "photo", unlike the save, whose body is JSON.
        QVERIFY(f.server.requests().last().body.contains("name=\"photo\""));
    }

    // A cover refused after the competition was created leaves the form open with the
    // message; saving again updates that competition and sends the cover again.
    void failedCoverThenRetryUpdates()
    {
        ScreenFixture f;
        f.signIn(manager);
        f.server.setRoute("POST", kCompetitions, ScriptedResponse::json(201, kCreated));
        f.server.setRoute("PUT", kCompetitions + QStringLiteral("/55"), ScriptedResponse::json(200, kCreated));
        // Answers in turn: the first cover is refused with 422, the second accepted.
        f.server.setRouteSequence(
            "POST", kCompetitions + QStringLiteral("/55/photo"),
            {ScriptedResponse::json(
                 422,
                 R"({"message":"L'image ne doit pas dépasser 5 Mo.","errors":{"photo":["L'image ne doit pas dépasser 5 Mo."]}})"),
             ScriptedResponse::json(200, kCreated)});
        CreateCompetitionScreen *screen = open(f);
        // 300 by 200 is well under the width limit, so the refusal comes from the scripted answer
        // alone.
        screen->setCoverPicker(picker(300, 200));
        screen->pickCover();
        QTRY_VERIFY(screen->pickedCover());
        fill(screen);
        submit(screen);
        QTRY_COMPARE(screen->form()->error(), QStringLiteral("L'image ne doit pas dépasser 5 Mo."));
        // The kept id is what makes the next submit a PUT to 55; without it a second competition
        // would be created.
        QCOMPARE(screen->savedId(), std::optional<qint64>(55));
        // A form still busy could not be submitted again.
        QVERIFY(!screen->form()->isBusy());
        QCOMPARE(f.router->location(), QStringLiteral("/competitions/create"));

        submit(screen);
        QTRY_COMPARE(f.router->location(), QStringLiteral("/home"));
        // The picture was not picked again, so the second photo request shows that the form kept
        // it after the refusal.
        QCOMPARE(requestsText(f.server.requests()),
                 QStringLiteral("POST /api/competitions|POST /api/competitions/55/photo|"
                                "PUT /api/competitions/55|POST /api/competitions/55/photo"));
    }
};

KELZA_TEST_MAIN(TestCreateCompetitionScreen)
#include "tst_create_competition_screen.moc"
