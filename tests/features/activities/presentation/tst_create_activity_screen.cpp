#include "activity_records.h"

#include "features/activities/activities_routes.h"
#include "features/activities/presentation/screens/create_activity_screen.h"
#include "features/teams/application/teams_providers.h"
#include "platform/async/detached_task.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/form.h"
#include "platform/ui/selection_controls.h"
#include "platform/ui/text_field.h"
#include "shared/widgets/multi_line_field.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/widget_queries.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <any>

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kActivities = QStringLiteral("/api/activities");

QCoro::Task<> keepResult(QCoro::Task<std::any> page, std::shared_ptr<std::optional<std::any>> result)
{
    *result = co_await std::move(page);
}

// The form pushed over the activities page, creating or editing `activity`; `result` gets
// what it closes with.
CreateActivityScreen *open(ScreenFixture &f, std::shared_ptr<std::optional<std::any>> result,
                           std::optional<Activity> activity = std::nullopt)
{
    f.signIn(manager);
    f.cacheEntity(QStringLiteral("team"), R"({"id": 4, "id_utilisateur": 7, "nom": "ES Plateau Seniors"})");
    f.start(activitiesRoutes(), QStringLiteral("/activities"));
    startDetached(keepResult(Navigation(f.container).pushPage(new CreateActivityScreen(f.container, activity)), result),
                  "open the form");
    CreateActivityScreen *screen = nullptr;
    const bool shown = QTest::qWaitFor([&] { return (screen = f.page<CreateActivityScreen>()) != nullptr; });
    return shown ? screen : nullptr;
}

void submit(CreateActivityScreen *screen)
{
    QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
}

// Every field filled but the day and time, the terms left as they are.
void fill(CreateActivityScreen *screen)
{
    screen->titleChoice()->setCurrentValue(CreateActivityScreen::fixedTitles().at(1));
    screen->descriptionField()->setText(QStringLiteral(" Revoir le dernier match "));
    screen->placeField()->setText(QStringLiteral(" Club house "));
}

QByteArray sentBody(ScreenFixture &f, const QString &path)
{
    return json::serializeJson(f.lastBody(path));
}

const QByteArray kEdited = R"({"id": 12, "id_utilisateur": 7, "id_equipe": 4, "titre": "Tournoi des familles",
    "contenu": "Venez nombreux", "date": "2026-12-20", "heure": "09:30:00", "lieu": "Plage", "categorie": "Vétérans",
    "genre": "Mixte", "statut": 0})";

} // namespace

class TstCreateActivityScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    // The fields' checks first, then the day and time, then the terms; nothing is sent.
    void checksComeInOrderBeforeAnyRequest()
    {
        ScreenFixture f;
        auto result = std::make_shared<std::optional<std::any>>();
        CreateActivityScreen *screen = open(f, result);
        QVERIFY(screen);
        QCOMPARE(screen->title(), QStringLiteral("Programmer une activité"));
        QCOMPARE(screen->submitButton()->text(), QStringLiteral("ENREGISTRER"));
        QVERIFY(!screen->termsBox()->isChecked());
        QVERIFY(!screen->freeTitleField()->isVisible());
        QTRY_COMPARE(screen->teamChoice()->count(), 2);
        // The cursor waits in the first input, the title's choice.
        QTRY_COMPARE(screen->window()->focusWidget(), screen->titleChoice()->comboBox());

        submit(screen);
        QCOMPARE(screen->titleChoice()->errorText(), QStringLiteral("Sélectionnez une activité"));
        QCOMPARE(screen->descriptionField()->errorText(), QStringLiteral("Champ requis"));
        QCOMPARE(screen->placeField()->errorText(), QStringLiteral("Champ requis"));
        QCOMPARE(screen->form()->error(), QString());

        fill(screen);
        screen->titleChoice()->setCurrentValue(CreateActivityScreen::freeTitle);
        QTRY_VERIFY(screen->freeTitleField()->isVisible());
        screen->freeTitleField()->setText(QStringLiteral("   "));
        submit(screen);
        QCOMPARE(screen->freeTitleField()->errorText(), QStringLiteral("Champ requis"));

        screen->freeTitleField()->setText(QStringLiteral("Stage"));
        submit(screen);
        QCOMPARE(screen->form()->error(), CreateActivityScreen::missingWhenMessage);
        screen->setDate(QDate(2026, 1, 6));
        QCOMPARE(screen->dateField()->text(), QStringLiteral("06/01/2026"));
        submit(screen);
        QCOMPARE(screen->form()->error(), CreateActivityScreen::missingWhenMessage);
        screen->setTime(QTime(9, 5));
        QCOMPARE(screen->timeField()->text(), QStringLiteral("09:05"));
        submit(screen);
        QCOMPARE(screen->form()->error(), CreateActivityScreen::termsMessage);
        // The list under the form may read the activities once it shows; nothing is written.
        const QList<RecordedRequest> sent = f.server.requestsTo(kActivities);
        QVERIFY(std::all_of(sent.cbegin(), sent.cend(),
                            [](const RecordedRequest &request) { return request.method == QByteArrayLiteral("GET"); }));
    }

    void theTeamsListedAgainKeepTheChoice_data()
    {
        QTest::addColumn<bool>("teamAdded"); // a team cached before the teams are read again
        QTest::addColumn<int>("count");
        QTest::newRow("the same teams") << false << 2;
        QTest::newRow("a team added") << true << 3;
    }

    // The team choice is filled again only when the teams listed changed; the team chosen stays.
    void theTeamsListedAgainKeepTheChoice()
    {
        QFETCH(bool, teamAdded);
        QFETCH(int, count);
        ScreenFixture f;
        auto result = std::make_shared<std::optional<std::any>>();
        CreateActivityScreen *screen = open(f, result);
        QVERIFY(screen);
        QTRY_COMPARE(screen->teamChoice()->count(), 2);
        screen->teamChoice()->setCurrentValue(qint64(4));
        QSignalSpy removals(screen->teamChoice()->comboBox()->model(), &QAbstractItemModel::rowsRemoved);
        if (teamAdded)
            f.cacheEntity(QStringLiteral("team"), R"({"id": 5, "id_utilisateur": 7, "nom": "ES Plateau Juniors"})");
        f.container.invalidate(teamsListProvider);
        QTRY_COMPARE(screen->teamChoice()->count(), count);
        QCoreApplication::processEvents();
        QCOMPARE(removals.isEmpty(), !teamAdded);
        QCOMPARE(screen->teamChoice()->currentValue().toLongLong(), 4);
    }

    // A creation leaves out what is not chosen, sends the chosen team and closes with true.
    void creationSendsTheChosenValuesAndCloses_data()
    {
        QTest::addColumn<bool>("withTeam");
        QTest::addColumn<QByteArray>("body");

        const QByteArray base = R"({"titre":"Stage","contenu":"Revoir le dernier match","date":"2026-01-06",)"
                                R"("heure":"09:05","lieu":"Club house","genre":"Féminin")";
        QTest::newRow("with team") << true << base + R"(,"id_equipe":4})";
        QTest::newRow("no team") << false << base + "}";
    }

    void creationSendsTheChosenValuesAndCloses()
    {
        QFETCH(bool, withTeam);
        QFETCH(QByteArray, body);

        ScreenFixture f;
        f.server.setRoute("POST", kActivities, ScriptedResponse::json(201, activityJson(30, 7, 0, "2026-01-06")));
        auto result = std::make_shared<std::optional<std::any>>();
        CreateActivityScreen *screen = open(f, result);
        QVERIFY(screen);
        fill(screen);
        screen->titleChoice()->setCurrentValue(CreateActivityScreen::freeTitle);
        screen->freeTitleField()->setText(QStringLiteral("  Stage "));
        screen->genderChoice()->setCurrentValue(QStringLiteral("Féminin"));
        QTRY_COMPARE(screen->teamChoice()->count(), 2);
        if (withTeam)
            screen->teamChoice()->setCurrentValue(qint64(4));
        screen->setDate(QDate(2026, 1, 6));
        screen->setTime(QTime(9, 5));
        screen->termsBox()->setChecked(true);
        submit(screen);
        QTRY_VERIFY(result->has_value());
        QCOMPARE(std::any_cast<bool>(**result), true);
        QCOMPARE(sentBody(f, kActivities), body);
    }

    // An activity whose title, category and gender are none of the offered ones, with a time
    // carrying seconds: the free title, no category, no gender, 09:30; the edit sends empty
    // texts for them and neither team nor status.
    void editSeedsTheFormAndSendsEmptyTexts()
    {
        ScreenFixture f;
        f.server.setRoute("PUT", kActivities + QStringLiteral("/12"), ScriptedResponse::json(200, kEdited));
        auto result = std::make_shared<std::optional<std::any>>();
        CreateActivityScreen *screen = open(f, result, activityOf(kEdited));
        QVERIFY(screen);
        QCOMPARE(screen->title(), QStringLiteral("Mettre à jour l'activité"));
        QCOMPARE(screen->submitButton()->text(), QStringLiteral("Enregistrer l'activité"));
        QVERIFY(screen->termsBox()->isChecked());
        QCOMPARE(screen->teamChoice(), nullptr);
        QCOMPARE(screen->titleChoice()->currentValue().toString(), CreateActivityScreen::freeTitle);
        QTRY_VERIFY(screen->freeTitleField()->isVisible());
        QCOMPARE(screen->freeTitleField()->text(), QStringLiteral("Tournoi des familles"));
        QCOMPARE(screen->time(), QTime(9, 30));
        QCOMPARE(screen->date(), QDate(2026, 12, 20));
        QCOMPARE(screen->dateField()->text(), QStringLiteral("20/12/2026"));
        QVERIFY(!screen->categoryChoice()->currentValue().isValid());
        QVERIFY(!screen->genderChoice()->currentValue().isValid());

        screen->freeTitleField()->setText(QStringLiteral(" Tournoi d'été "));
        submit(screen);
        QTRY_VERIFY(result->has_value());
        QCOMPARE(std::any_cast<bool>(**result), true);
        QCOMPARE(sentBody(f, kActivities + QStringLiteral("/12")),
                 QByteArray("{\"titre\":\"Tournoi d'été\",\"contenu\":\"Venez nombreux\",\"date\":\"2026-12-20\","
                            "\"heure\":\"09:30\",\"lieu\":\"Plage\",\"categorie\":\"\",\"genre\":\"\"}"));
    }

    void editOfAKnownTitleAndShortTime()
    {
        ScreenFixture f;
        auto result = std::make_shared<std::optional<std::any>>();
        QByteArray known = kEdited;
        known.replace("Tournoi des familles", CreateActivityScreen::fixedTitles().at(5).toUtf8());
        known.replace("09:30:00", "9:30");
        known.replace("Vétérans", "Cadet");
        known.replace("Mixte", "Masculin");
        CreateActivityScreen *screen = open(f, result, activityOf(known));
        QVERIFY(screen);
        QCOMPARE(screen->titleChoice()->currentValue().toString(), CreateActivityScreen::fixedTitles().at(5));
        QVERIFY(!screen->freeTitleField()->isVisible());
        QCOMPARE(screen->categoryChoice()->currentValue().toString(), QStringLiteral("Cadet"));
        QCOMPARE(screen->genderChoice()->currentValue().toString(), QStringLiteral("Masculin"));
        QCOMPARE(screen->time(), std::nullopt);
        QCOMPARE(screen->timeField()->text(), QString());
        submit(screen);
        QCOMPARE(screen->form()->error(), CreateActivityScreen::missingWhenMessage);
        QVERIFY(f.server.requestsTo(kActivities + QStringLiteral("/12")).isEmpty());
    }

    // A refusal shows its message; an answer the reader refuses shows the general message;
    // the page stays open with its values either way.
    void failedSavesKeepThePage_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("message");

        QTest::newRow("refusal") << 422 << QByteArray(R"({"message": "La date est invalide."})")
                                 << "La date est invalide.";
        QTest::newRow("unreadable answer") << 201 << QByteArray(R"({"id": "trente"})") << "Une erreur est survenue.";
    }

    void failedSavesKeepThePage()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);

        ScreenFixture f;
        f.server.setRoute("POST", kActivities, ScriptedResponse::json(status, answer));
        auto result = std::make_shared<std::optional<std::any>>();
        CreateActivityScreen *screen = open(f, result);
        QVERIFY(screen);
        fill(screen);
        screen->setDate(QDate(2026, 1, 6));
        screen->setTime(QTime(9, 5));
        screen->termsBox()->setChecked(true);
        submit(screen);
        QTRY_COMPARE(screen->form()->error(), message);
        QVERIFY(screen->submitButton()->isEnabled());
        QVERIFY(!result->has_value());
        QCOMPARE(f.page<CreateActivityScreen>(), screen);
    }
};

KELZA_TEST_MAIN(TstCreateActivityScreen)
#include "tst_create_activity_screen.moc"
