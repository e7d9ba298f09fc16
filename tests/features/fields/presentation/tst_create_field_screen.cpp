#include "field_records.h"

#include "features/fields/fields_routes.h"
#include "features/fields/presentation/create_field_screen.h"
#include "features/fields/presentation/fields_list_screen.h"
#include "platform/async/detached_task.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/record_list.h"
#include "platform/ui/selection_controls.h"
#include "platform/ui/text_field.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/widget_queries.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <boost/json/parse.hpp>

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kFields = QStringLiteral("/api/fields");
const QByteArray kCreated = fieldJson(55, QStringLiteral("Stade des Lagunes"), 7);

QCoro::Task<> ignoreResult(QCoro::Task<std::any> page)
{
    co_await std::move(page);
}

QString requestsText(const QList<RecordedRequest> &requests)
{
    QStringList lines;
    for (const RecordedRequest &request : requests) {
        if (request.path != QStringLiteral("/api/fields/default"))
            lines.append(QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path);
    }
    return lines.join(QLatin1Char('|'));
}

} // namespace

class TestCreateFieldScreen : public QObject
{
    Q_OBJECT

private:
    TemporaryFolder m_files;

    // A picker choosing a green picture.
    ui::ImagePicker picker()
    {
        QImage image(640, 360, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString path = m_files.filePath(QStringLiteral("photo.jpg"));
        image.save(path);
        return [path](QWidget *, ui::ImageSource) { return std::optional(path); };
    }

    // The form over the fields list: a creation, or the edit of `field`.
    static CreateFieldScreen *open(ScreenFixture &f, std::optional<Field> field = std::nullopt)
    {
        f.signIn(manager);
        f.server.setRoute("GET", QStringLiteral("/api/fields/default"), ScriptedResponse::empty(204));
        f.start(fieldsRoutes(), QStringLiteral("/fields"));
        if (field)
            startDetached(ignoreResult(Navigation(f.container).push(QStringLiteral("/fields/create"), *field)),
                          "open the edit");
        else
            Navigation(f.container).open(QStringLiteral("/fields/create"));
        CreateFieldScreen *screen = nullptr;
        const bool shown = QTest::qWaitFor([&] { return (screen = f.page<CreateFieldScreen>()) != nullptr; });
        return shown ? screen : nullptr;
    }

    static void submit(CreateFieldScreen *screen) { QTest::mouseClick(screen->submitButton(), Qt::LeftButton); }

    // The name and place filled, the terms ticked and a photo picked.
    void fillWithPhoto(CreateFieldScreen *screen)
    {
        screen->nameField()->setText(QStringLiteral(" Stade des Lagunes "));
        screen->placeField()->setText(QStringLiteral("Cocody"));
        screen->termsBox()->setChecked(true);
        screen->setPhotoPicker(picker());
        screen->pickPhoto();
        QTRY_VERIFY(screen->pickedPhoto().has_value());
    }

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    // The texts of a creation, the first field focused, and every message before anything
    // is sent: the fields' own, then the terms'.
    void messagesBeforeAnyRequest()
    {
        ScreenFixture f;
        CreateFieldScreen *screen = open(f);
        QVERIFY(screen);
        QCOMPARE(screen->title(), QStringLiteral("Ajouter un stade"));
        QCOMPARE(screen->submitButton()->text(), QStringLiteral("ENREGISTRER LE STADE"));
        QVERIFY(!screen->termsBox()->isChecked());
        QVERIFY(screen->findChild<QLabel *>("managerName"));
        QTRY_VERIFY(screen->nameField()->lineEdit()->hasFocus());

        screen->nameField()->setText(QStringLiteral("   "));
        screen->latitudeField()->setText(QStringLiteral("5.3.3"));
        QTest::keyClick(screen->nameField()->lineEdit(), Qt::Key_Return);
        QCOMPARE(screen->nameField()->errorText(), CreateFieldScreen::requiredMessage);
        QCOMPARE(screen->placeField()->errorText(), CreateFieldScreen::requiredMessage);
        QCOMPARE(screen->latitudeField()->errorText(), CreateFieldScreen::invalidNumber);
        QCOMPARE(screen->longitudeField()->errorText(), QString());

        screen->nameField()->setText(QStringLiteral("Stade"));
        screen->placeField()->setText(QStringLiteral("Cocody"));
        screen->latitudeField()->setText(QStringLiteral(" 5,3364 "));
        submit(screen);
        QCOMPARE(screen->latitudeField()->errorText(), QString());
        QCOMPARE(screen->form()->error(), CreateFieldScreen::termsMessage);
        QTest::qWait(0);
        QCOMPARE(requestsText(f.server.requests()), QString());
        screen->termsBox()->setChecked(true);
        QCOMPARE(screen->form()->error(), QString());
    }

    // A text past the server's limit (the name's 1000 characters, the place's 150) is kept
    // whole and says by how much; the form sends nothing until it fits.
    void textsPastTheServersLimitsAreKeptAndRefused()
    {
        ScreenFixture f;
        CreateFieldScreen *screen = open(f);
        QVERIFY(screen);
        screen->termsBox()->setChecked(true);
        screen->nameField()->lineEdit()->insert(QString(1020, QLatin1Char('n')));
        screen->placeField()->lineEdit()->insert(QString(200, QLatin1Char('p')));
        QCOMPARE(screen->nameField()->text(), QString(1020, QLatin1Char('n')));
        QCOMPARE(screen->placeField()->text(), QString(200, QLatin1Char('p')));
        submit(screen);
        QCOMPARE(screen->nameField()->errorText(), u"1\u202F000 caractères maximum : 20 de trop"_qs);
        QCOMPARE(screen->placeField()->errorText(), u"150 caractères maximum : 50 de trop"_qs);
        QTest::qWait(0);
        QCOMPARE(requestsText(f.server.requests()), QString());
    }

    void coordinatesAreValidatedLikeTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("comma and blanks") << " 5,3364 " << QString();
        QTest::newRow("blank") << "  " << QString();
        QTest::newRow("negative") << "-4.0267" << QString();
        QTest::newRow("two points") << "5.3.3" << CreateFieldScreen::invalidNumber;
        QTest::newRow("letters") << "nord" << CreateFieldScreen::invalidNumber;
    }

    void coordinatesAreValidatedLikeTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QCOMPARE(CreateFieldScreen::validateCoordinate(typed), message);
    }

    // A creation sends the trimmed name, the latitude typed with a comma as a number, and
    // leaves the empty longitude out; the photo follows and the page closes.
    void createsThenSendsThePhoto()
    {
        ScreenFixture f;
        CreateFieldScreen *screen = open(f);
        QVERIFY(screen);
        f.server.setRoute("POST", kFields, ScriptedResponse::json(201, kCreated));
        f.server.setRoute("POST", kFields + QStringLiteral("/55/photo"), ScriptedResponse::json(200, kCreated));
        fillWithPhoto(screen);
        screen->latitudeField()->setText(QStringLiteral(" 5,3364 "));
        submit(screen);
        QTRY_COMPARE(f.router->location(), QStringLiteral("/fields"));
        QCOMPARE(requestsText(f.server.requests()), QStringLiteral("POST /api/fields|POST /api/fields/55/photo"));
        QCOMPARE(f.lastBody(kFields),
                 boost::json::parse(R"({"nom_terrain": "Stade des Lagunes", "lieu": "Cocody", "latitude": 5.3364})"));
    }

    // Offline, the field is queued with a negative id: the page closes, no photo is sent, and
    // the list shows the field at once.
    void offlineCreateClosesWithoutThePhoto()
    {
        ScreenFixture f;
        CreateFieldScreen *screen = open(f);
        QVERIFY(screen);
        f.server.setRoute("POST", kFields, ScriptedResponse::dropped());
        fillWithPhoto(screen);
        submit(screen);
        QTRY_COMPARE(f.router->location(), QStringLiteral("/fields"));
        FieldsListScreen *list = f.page<FieldsListScreen>();
        QVERIFY(list);
        QTRY_COMPARE(list->list()->filteredCount(), 1);
        QVERIFY(list->list()->filteredRecords().first().id < 0);
        QVERIFY(!requestsText(f.server.requests()).contains(QStringLiteral("photo")));
    }

    // A failed photo keeps the page open with its message; saving again updates the field
    // saved the first time and sends the photo again: one field only.
    void failedPhotoThenRetryRegistersOneField()
    {
        ScreenFixture f;
        CreateFieldScreen *screen = open(f);
        QVERIFY(screen);
        f.server.setRoute("POST", kFields, ScriptedResponse::json(201, kCreated));
        f.server.setRouteSequence("POST", kFields + QStringLiteral("/55/photo"),
                                  {ScriptedResponse::json(422, R"({"message": "La photo ne doit pas dépasser 5 Mo."})"),
                                   ScriptedResponse::json(200, kCreated)});
        f.server.setRoute("PUT", kFields + QStringLiteral("/55"), ScriptedResponse::json(200, kCreated));
        fillWithPhoto(screen);
        submit(screen);
        QTRY_COMPARE(screen->form()->error(), QStringLiteral("La photo ne doit pas dépasser 5 Mo."));
        QCOMPARE(screen->savedId(), 55);
        QCOMPARE(screen->submitButton()->text(), QStringLiteral("ENREGISTRER LE STADE"));
        QCOMPARE(f.page<CreateFieldScreen>(), screen);

        submit(screen);
        QTRY_COMPARE(f.router->location(), QStringLiteral("/fields"));
        QCOMPARE(
            requestsText(f.server.requests()),
            QStringLiteral("POST /api/fields|POST /api/fields/55/photo|PUT /api/fields/55|POST /api/fields/55/photo"));
    }

    // A JSON refusal of the server is no failure of the repository: what it says of a field
    // shows under that field, the rest as the generic text; the form is kept.
    void refusedSaveShowsWhatTheServerSaysOfEachField_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("formError");
        QTest::addColumn<QString>("nameError");
        QTest::addColumn<QString>("latitudeError");
        QTest::newRow("no field named") << QByteArray(R"({"message": "Nom requis."})")
                                        << QStringLiteral("Une erreur est survenue.") << QString() << QString();
        QTest::newRow("the name") << QByteArray(
                                         R"({"message": "Nom requis.", "errors": {"nom_terrain": ["Nom requis."]}})")
                                  << QString() << QStringLiteral("Nom requis.") << QString();
        QTest::newRow("the latitude")
            << QByteArray(R"({"message": "Latitude invalide.", "errors": {"latitude": ["Entre -90 et 90."]}})")
            << QString() << QString() << QStringLiteral("Entre -90 et 90.");
        QTest::newRow("a field the form does not show")
            << QByteArray(R"({"message": "Refusé.", "errors": {"photo": ["Trop lourde."]}})")
            << QStringLiteral("Une erreur est survenue.") << QString() << QString();
    }

    void refusedSaveShowsWhatTheServerSaysOfEachField()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, formError);
        QFETCH(QString, nameError);
        QFETCH(QString, latitudeError);
        ScreenFixture f;
        CreateFieldScreen *screen = open(f);
        QVERIFY(screen);
        f.server.setRoute("POST", kFields, ScriptedResponse::json(422, answer));
        screen->nameField()->setText(QStringLiteral("Stade"));
        screen->placeField()->setText(QStringLiteral("Cocody"));
        screen->latitudeField()->setText(QStringLiteral("95"));
        screen->termsBox()->setChecked(true);
        submit(screen);
        QTRY_VERIFY(screen->submitButton()->isEnabled());
        QTRY_COMPARE(screen->form()->error(), formError);
        QCOMPARE(screen->nameField()->errorText(), nameError);
        QCOMPARE(screen->latitudeField()->errorText(), latitudeError);
        QCOMPARE(screen->nameField()->text(), QStringLiteral("Stade"));
        QCOMPARE(f.router->location(), QStringLiteral("/fields/create"));
    }

    // An edit shows the stored values (a whole latitude as 5.0), the terms ticked, and
    // saves with PUT.
    void editSeedsAndUpdates()
    {
        ScreenFixture f;
        const Field field = Field::fromJson(
            boost::json::parse(
                fieldJson(12, QStringLiteral("Parc"), 7, R"("lieu": "Plateau", "latitude": 5)").toStdString())
                .as_object());
        CreateFieldScreen *screen = open(f, field);
        QVERIFY(screen);
        QCOMPARE(screen->title(), QStringLiteral("Modifier le stade"));
        QCOMPARE(screen->submitButton()->text(), QStringLiteral("ENREGISTRER"));
        QCOMPARE(screen->nameField()->text(), QStringLiteral("Parc"));
        QCOMPARE(screen->placeField()->text(), QStringLiteral("Plateau"));
        QCOMPARE(screen->latitudeField()->text(), QStringLiteral("5.0"));
        QCOMPARE(screen->longitudeField()->text(), QString());
        QVERIFY(screen->termsBox()->isChecked());
        f.server.setRoute("PUT", kFields + QStringLiteral("/12"),
                          ScriptedResponse::json(200, fieldJson(12, QStringLiteral("Parc"), 7)));
        submit(screen);
        QTRY_COMPARE(f.router->location(), QStringLiteral("/fields"));
        QCOMPARE(f.lastBody(kFields + QStringLiteral("/12")),
                 boost::json::parse(R"({"nom_terrain": "Parc", "lieu": "Plateau", "latitude": 5.0})"));
    }
};

KELZA_TEST_MAIN(TestCreateFieldScreen)
#include "tst_create_field_screen.moc"
