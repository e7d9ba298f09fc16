/*
 * Drives the activities list screen against a scripted server and checks both what it shows and
 * which requests it sends. The opening helper signs in and scripts the two list routes before
 * starting the application, because the screen's first fetches need answers ready. Tests then wait
 * for a list's face or for a card before reading anything, since answers arrive through the event
 * loop. Filters are checked by the last query the server recorded, reloads by a growing request
 * count. The merge rule and the column breakpoints are static functions of the screen, so their
 * tests need no fixture.
 */
#include "activity_records.h"

#include "features/activities/activities_routes.h"
#include "features/activities/presentation/screens/activities_list_screen.h"
#include "features/activities/presentation/widgets/activity_card.h"
#include "features/activities/presentation/widgets/activity_status_actions.h"
#include "platform/ui/button.h"
#include "platform/ui/card_view.h"
#include "platform/ui/chip.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/record_list.h"
#include "platform/ui/tab_bar.h"
#include "shared/widgets/filter_chips.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "support/widget_queries.h"

#include <QComboBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace kelza;
using namespace kelza::test;

namespace {

// Serves both as the first tab's list route and, with "/1" appended, as the route a status change
// is sent to.
const QString kActivitiesListActivities = QStringLiteral("/api/activities");
const QString kMine = QStringLiteral("/api/activities/my");

// An answer that comes late enough for the list's state meanwhile to be seen.
ScriptedResponse late(ScriptedResponse response)
{
    // Long enough for a polling check to catch the loading or refreshing state, yet short enough
    // for a later wait to see the answer.
    response.delay = std::chrono::milliseconds(200);
    return response;
}

// Wraps ready-made JSON objects in the list envelope. Items a and b give {"data": [a,b]}, and no
// items give {"data": []}, which is still a valid answer and leads to the empty face.
QByteArray page(const QList<QByteArray> &items)
{
    QByteArray joined;
    for (const QByteArray &item : items)
        joined += (joined.isEmpty() ? "" : ",") + item;
    return R"({"data": [)" + joined + "]}";
}

// Returns the screen as soon as it exists, which may be before either list has loaded, so callers
// wait for a face or card next. The result is null when the page doesn't appear in time; callers
// check it with QVERIFY before using it.
ActivitiesListScreen *openInActivitiesList(ScreenFixture &f, const Account &account, const QList<QByteArray> &all,
                                           const QList<QByteArray> &mine = {})
{
    f.signIn(account);
    f.server.setRoute("GET", kActivitiesListActivities, ScriptedResponse::json(200, page(all)));
    f.server.setRoute("GET", kMine, ScriptedResponse::json(200, page(mine)));
    f.start(activitiesRoutes(), QStringLiteral("/activities"));
    ActivitiesListScreen *screen = nullptr;
    // The lambda assigns the screen at each poll, so the pointer found by the last successful poll
    // is the one returned.
    const bool shown = QTest::qWaitFor([&] { return (screen = f.page<ActivitiesListScreen>()) != nullptr; });
    return shown ? screen : nullptr;
}

// Reads the labels in button order. A missing card and a card without status buttons both give an
// empty list, so a test expecting no labels must first make sure that the card exists.
QStringList actionLabels(const ActivitiesListScreen *screen, qint64 id)
{
    QWidget *card = screen->allList()->cards()->cardOf(id);
    const auto *actions = card ? card->findChild<ActivityStatusActions *>() : nullptr;
    QStringList labels;
    for (const ui::Button *button : actions ? actions->buttons() : QList<ui::Button *>())
        labels.append(button->text());
    return labels;
}

QList<qint64> idsOf(const QList<Activity> &activities)
{
    QList<qint64> ids;
    for (const Activity &activity : activities)
        ids.append(activity.id);
    return ids;
}

// Gives an empty string when nothing has been requested yet, so it can be polled before the first
// fetch. Comparisons cover the whole query, including the order of its parameters.
QString lastQuery(ScreenFixture &f)
{
    const QList<RecordedRequest> sent = f.server.requestsTo(kActivitiesListActivities);
    return sent.isEmpty() ? QString() : sent.last().query.toString();
}

} // namespace

class TstActivitiesListScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the first test, so the screen setup is in place for every
    // fixture.
    void initTestCase() { prepareScreens(); }

    // Managers and administrators get the top bar's button; the empty list offers its own to
    // everyone.
    void whoSeesWhichAddButton_data()
    {
        // The administrator's row has the flag set but not the manager's 3, so the two ways of
        // getting the top button are tried separately.
        QTest::addColumn<Account>("account");
        QTest::addColumn<bool>("topButton");

        QTest::newRow("member") << Account{7, 2, false} << false;
        QTest::newRow("manager") << Account{7, 3, false} << true;
        QTest::newRow("administrator") << Account{7, 1, true} << true;
    }

    void whoSeesWhichAddButton()
    {
        QFETCH(Account, account);
        QFETCH(bool, topButton);

        ScreenFixture f;
        ActivitiesListScreen *screen = openInActivitiesList(f, account, {});
        QVERIFY(screen);
        // The add button inside the list belongs to its empty face, so that face must be up before
        // the button is looked for.
        QTRY_COMPARE(screen->allList()->face(), ui::ListTemplate::Face::Empty);
        QCOMPARE(screen->createButton()->isVisible(), topButton);
        QVERIFY(!shown<QAbstractButton>(*screen->allList(), QStringLiteral("allActivitiesAdd")).isEmpty());
    }

    // A chip filters the first tab's list (placeholders until it comes), a second tap clears
    // it; the team chooser keeps the status.
    void chipsAndTeamWriteTheSharedFilter()
    {
        ScreenFixture f;
        // Cached before the screen opens, so that the team chooser has a team to offer besides its
        // other entry; that makes the count of 2 awaited below.
        f.cacheEntity(QStringLiteral("team"), R"({"id": 4, "id_utilisateur": 7, "nom": "ES Plateau Seniors"})");
        ActivitiesListScreen *screen = openInActivitiesList(f, manager, {activityJson(1, 9, 2, "2026-03-01")});
        QVERIFY(screen);
        QTRY_COMPARE(screen->allList()->face(), ui::ListTemplate::Face::Data);
        // Without a chip or a team, the query still carries past=1; the later filters are put in
        // front of it.
        QCOMPARE(lastQuery(f), QStringLiteral("past=1"));

        // Chip 0 stands for no status filter, so chip positions run one ahead of the status: chip
        // 3 sends statut=2.
        ui::Chip *cancelled = screen->allChips()->chips().at(3);
        QCOMPARE(cancelled->text(), QStringLiteral("Activité annulée"));
        // The route changes before the tap, so the filtered fetch gets the slow, empty answer. The
        // delay lets the loading face be seen, and the empty page explains the empty face at the
        // end.
        f.server.setRoute("GET", kActivitiesListActivities, late(ScriptedResponse::json(200, page({}))));
        QTest::mouseClick(cancelled, Qt::LeftButton);
        QTRY_COMPARE(screen->allList()->face(), ui::ListTemplate::Face::Loading);
        QTRY_COMPARE(lastQuery(f), QStringLiteral("statut=2&past=1"));
        QCOMPARE(screen->allChips()->selectedIndex(), 3);

        // The value can be chosen once its entry is there, so the chooser's filling is awaited
        // first.
        QTRY_COMPARE(screen->teamChoice()->count(), 2);
        screen->teamChoice()->setCurrentValue(qint64(4));
        QTRY_COMPARE(lastQuery(f), QStringLiteral("equipe_id=4&statut=2&past=1"));

        // Tapping the selected chip again drops statut from the query while equipe_id=4 stays, and
        // the selection falls back to chip 0.
        QTest::mouseClick(cancelled, Qt::LeftButton);
        QTRY_COMPARE(lastQuery(f), QStringLiteral("equipe_id=4&past=1"));
        QCOMPARE(screen->allChips()->selectedIndex(), 0);
        QTRY_COMPARE(screen->allList()->face(), ui::ListTemplate::Face::Empty);
    }

    // Own activities in status 0 or 1 carry their status buttons; a tap sends the status
    // alone and reloads both lists.
    void ownCardsCarryTheirStatusButtons()
    {
        ScreenFixture f;
        // Scripted before the screen opens. The answer returns activity 1 with status 1, as a
        // server that accepted the start would.
        f.server.setRoute("PUT", kActivitiesListActivities + QStringLiteral("/1"),
                          ScriptedResponse::json(200, activityJson(1, 7, 1, "2026-03-01")));
        ActivitiesListScreen *screen =
            openInActivitiesList(f, manager,
                                 {activityJson(1, 7, 0, "2026-03-01"), activityJson(2, 7, 1, "2026-03-02"),
                                  activityJson(3, 7, 2, "2026-03-03"), activityJson(4, 7, 3, "2026-03-04"),
                                  activityJson(5, 9, 0, "2026-03-05")});
        QVERIFY(screen);
        // Activity 5 is expected to have no buttons, and a missing card would read the same.
        // Waiting for its card makes the empty result mean something.
        QTRY_VERIFY(screen->allList()->cards()->cardOf(5));
        // User 7 organises activities 1 to 4, in statuses 0 to 3. Activity 5 is in status 0 like
        // the first but is organised by 9, so its missing buttons come from ownership, not from
        // the status.
        QCOMPARE(actionLabels(screen, 1), (QStringList{"Commencer", "Annuler"}));
        QCOMPARE(actionLabels(screen, 2), QStringList{"Terminer"});
        QCOMPARE(actionLabels(screen, 3), QStringList());
        QCOMPARE(actionLabels(screen, 4), QStringList());
        QCOMPARE(actionLabels(screen, 5), QStringList());
        QCOMPARE(screen->allList()->cards()->cardOf(1)->height(), ActivitiesListScreen::tileHeight);

        // Counted before the tap, because the screen has already fetched this route while opening;
        // only growth beyond this number shows a reload.
        const qsizetype fetched = f.server.requestsTo(kMine).size();
        QAbstractButton *start = buttonReading(*screen->allList()->cards()->cardOf(1), QStringLiteral("Commencer"));
        QTest::mouseClick(start, Qt::LeftButton);
        QTRY_COMPARE(f.server.requestsTo(kActivitiesListActivities + QStringLiteral("/1")).size(), 1);
        // The exact body proves that no other field of the activity is sent along with the new
        // status.
        QCOMPARE(json::serializeJson(f.lastBody(kActivitiesListActivities + QStringLiteral("/1"))),
                 QByteArray(R"({"statut":1})"));
        QTRY_VERIFY(f.server.requestsTo(kMine).size() > fetched);
    }

    // Both activities are in status 0, so only their organiser decides who gets buttons. Changing
    // from user 7 to user 9 moves the pair of labels from activity 1 to activity 5.
    void signingInAgainKeepsTheCards_data()
    {
        QTest::addColumn<Account>("account");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QStringList>("ownActions"); // of activity 1, organised by 7
        QTest::addColumn<QStringList>("otherActions"); // of activity 5, organised by 9
        QTest::newRow("the same user") << manager << true << QStringList{"Commencer", "Annuler"} << QStringList();
        QTest::newRow("somebody else") << Account{9, 3, false} << false << QStringList()
                                       << QStringList{"Commencer", "Annuler"};
    }

    // The cards carry the signed-in user's status buttons: a new state of the same user keeps
    // them, another user gets them built again.
    void signingInAgainKeepsTheCards()
    {
        QFETCH(Account, account);
        QFETCH(bool, kept);
        QFETCH(QStringList, ownActions);
        QFETCH(QStringList, otherActions);
        ScreenFixture f;
        ActivitiesListScreen *screen = openInActivitiesList(
            f, manager, {activityJson(1, 7, 0, "2026-03-01"), activityJson(5, 9, 0, "2026-03-05")});
        QVERIFY(screen);
        QTRY_VERIFY(screen->allList()->cards()->cardOf(5));
        // A QPointer turns null when its card is deleted. A plain pointer could compare equal to a
        // new card built at the same address, and a rebuild would then look like a kept card.
        const QPointer<QWidget> own = screen->allList()->cards()->cardOf(1);
        const QPointer<QWidget> other = screen->allList()->cards()->cardOf(5);
        // Attached before the second sign-in, so that entries removed while the screen reacts to
        // the new state are recorded.
        QSignalSpy teamRemovals(screen->teamChoice()->comboBox()->model(), &QAbstractItemModel::rowsRemoved);
        f.signIn(account);
        // For another user this waits until the rebuilt card has its buttons. The checks after it
        // rely on that rebuild having happened.
        QTRY_COMPARE(actionLabels(screen, 5), otherActions);
        QCOMPARE(actionLabels(screen, 1), ownActions);
        QCOMPARE(screen->allList()->cards()->cardOf(1) == own, kept);
        QCOMPARE(screen->allList()->cards()->cardOf(5) == other, kept);
        // The team filter lists the same teams: its entries stay.
        QVERIFY(teamRemovals.isEmpty());
    }

    // The server refuses with 422 and a message, and that message must reach the user word for
    // word. Status 1 gives the card its single "Terminer" button, which triggers the request.
    void refusedStatusChangeShowsItsMessage()
    {
        ScreenFixture f;
        f.server.setRoute("PUT", kActivitiesListActivities + QStringLiteral("/1"),
                          ScriptedResponse::json(422, R"({"message": "Changement impossible."})"));
        ActivitiesListScreen *screen = openInActivitiesList(f, manager, {activityJson(1, 7, 1, "2026-03-01")});
        QVERIFY(screen);
        QTRY_VERIFY(screen->allList()->cards()->cardOf(1));
        QTest::mouseClick(buttonReading(*screen->allList()->cards()->cardOf(1), QStringLiteral("Terminer")),
                          Qt::LeftButton);
        QTRY_COMPARE(snackText(screen), QStringLiteral("Changement impossible."));
    }

    // Each row gives the server's own list, the list shown in the first tab, an optional status
    // and the ids expected in order.
    void mergeKeepsOneCopyAndSortsByDay_data()
    {
        QTest::addColumn<QList<QByteArray>>("mine");
        QTest::addColumn<QList<QByteArray>>("shown");
        QTest::addColumn<std::optional<qint64>>("statut");
        QTest::addColumn<QList<qint64>>("ids");

        // The latest day comes first and an activity without a day goes last: April's 3, March's
        // 1, then 2.
        QTest::newRow("days, then no day")
            << QList<QByteArray>{activityJson(1, 9, 0, "2025-03-01"), activityJson(2, 9, 0, ""),
                                 activityJson(3, 9, 0, "2025-04-15")}
            << QList<QByteArray>{} << std::optional<qint64>() << QList<qint64>{3, 1, 2};
        // Activity 4 joins because 7 organises it. Activity 5 has the latest day of all but
        // belongs to 9 and is absent from the own list, so it stays out.
        QTest::newRow("own shown activities join, others not")
            << QList<QByteArray>{activityJson(1, 9, 0, "2025-03-01")}
            << QList<QByteArray>{activityJson(4, 7, 0, "2025-05-01"), activityJson(5, 9, 0, "2025-06-01")}
            << std::optional<qint64>() << QList<qint64>{4, 1};
        // Filtering on status 1 keeps activity 1 and drops activity 2, although the later day
        // would have put 2 first.
        QTest::newRow("status filter") << QList<QByteArray>{activityJson(1, 9, 1, "2025-03-01"),
                                                            activityJson(2, 9, 0, "2025-03-02")}
                                       << QList<QByteArray>{} << std::optional<qint64>(1) << QList<qint64>{1};
    }

    void mergeKeepsOneCopyAndSortsByDay()
    {
        QFETCH(QList<QByteArray>, mine);
        QFETCH(QList<QByteArray>, shown);
        QFETCH(std::optional<qint64>, statut);
        QFETCH(QList<qint64>, ids);

        QList<Activity> mineList, shownList;
        for (const QByteArray &json : mine)
            mineList.append(activityOf(json));
        for (const QByteArray &json : shown)
            shownList.append(activityOf(json));
        // The 7 is the user whose activities are taken over from the shown list. That list is
        // passed by pointer, which here is set even when the list is empty.
        QCOMPARE(idsOf(ActivitiesListScreen::mergedOwn(mineList, &shownList, 7, statut)), ids);
    }

    // An own activity in both lists shows once, as the first tab has it; without the first
    // tab's data the second shows the server's own list alone.
    void mineTabMergesTheShownOwnActivities()
    {
        // Activity 1 is in both answers under different titles, so the title tells which copy won.
        // Activity 2 is organised by 9 but stays, because the server's own list contains it.
        ScreenFixture f;
        ActivitiesListScreen *screen =
            openInActivitiesList(f, manager, {activityJson(1, 7, 0, "2026-03-01", QStringLiteral("Copie de la liste"))},
                                 {activityJson(1, 7, 0, "2026-03-01", QStringLiteral("Copie des miennes")),
                                  activityJson(2, 9, 1, "2026-02-01")});
        QVERIFY(screen);
        screen->tabs()->setCurrentIndex(1);
        QTRY_COMPARE(screen->mineList()->face(), ui::ListTemplate::Face::Data);
        QTRY_COMPARE(idsOf(screen->mineList()->records()), (QList<qint64>{1, 2}));
        // The first tab's list may come after the second's: the copy is replaced once it does.
        QTRY_COMPARE(screen->mineList()->records().first().titre, QStringLiteral("Copie de la liste"));

        // Chips of the second tab filter on the client: nothing is fetched.
        const qsizetype fetched = f.server.requestsTo(kMine).size();
        // Chip 2 stands for status 1, which only activity 2 has. The second tap below removes the
        // filter and brings activity 1 back.
        QTest::mouseClick(screen->mineChips()->chips().at(2), Qt::LeftButton);
        QTRY_COMPARE(idsOf(screen->mineList()->records()), QList<qint64>{2});
        QTest::mouseClick(screen->mineChips()->chips().at(2), Qt::LeftButton);
        QTRY_COMPARE(idsOf(screen->mineList()->records()), (QList<qint64>{1, 2}));
        // Compared after both taps have taken effect, so a fetch started by either one would have
        // had time to be counted.
        QCOMPARE(f.server.requestsTo(kMine).size(), fetched);
    }

    // The rows sit on both sides of each breakpoint: the second column starts at exactly 720 and
    // the third at exactly 1100.
    void columnsFollowTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");

        QTest::newRow("719") << 719 << 1;
        QTest::newRow("720") << 720 << 2;
        QTest::newRow("1099") << 1099 << 2;
        QTest::newRow("1100") << 1100 << 3;
    }

    void columnsFollowTheWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(ActivitiesListScreen::columnsAt(width), columns);
    }

    // Once the records replace the placeholders, the list is as tall as what it shows: the
    // placeholders' height leaves no band between the filters and the cards, also where the
    // status chips scroll sideways.
    void listFitsItsRecords_data()
    {
        QTest::addColumn<int>("width");

        QTest::newRow("chips scrolling") << 600;
        QTest::newRow("chips on one row") << 1300;
    }

    // Repeats the opening helper's steps because the window width has to be handed to the fixture
    // when it starts.
    void listFitsItsRecords()
    {
        QFETCH(int, width);

        ScreenFixture f;
        f.signIn(manager);
        f.server.setRoute("GET", kActivitiesListActivities,
                          ScriptedResponse::json(200, page({activityJson(1, 9, 0, "2026-03-01")})));
        f.server.setRoute("GET", kMine, ScriptedResponse::json(200, page({})));
        f.start(activitiesRoutes(), QStringLiteral("/activities"), {}, width);
        ActivitiesListScreen *screen = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (screen = f.page<ActivitiesListScreen>()) != nullptr; }));
        QTRY_COMPARE(screen->allList()->face(), ui::ListTemplate::Face::Data);
        QWidget *list = screen->allList();
        // Polled, since the layout may settle only after the face has changed. The expected height
        // is computed from the list's current width, which differs between the two rows.
        QTRY_COMPARE(list->height(), list->heightForWidth(list->width()));
    }

    // A refresh keeps the rows on screen until the new lists arrive.
    void refreshKeepsTheRows()
    {
        ScreenFixture f;
        ActivitiesListScreen *screen = openInActivitiesList(f, manager, {activityJson(1, 9, 0, "2026-03-01")});
        QVERIFY(screen);
        QTRY_COMPARE(screen->allList()->face(), ui::ListTemplate::Face::Data);
        // The new answer holds another id, so the switch from activity 1 to 2 is visible, and its
        // delay leaves time to observe the refresh under way.
        f.server.setRoute("GET", kActivitiesListActivities,
                          late(ScriptedResponse::json(200, page({activityJson(2, 9, 0, "2026-03-02")}))));
        screen->allList()->refresh();
        QTRY_VERIFY(screen->allList()->isRefreshing());
        // Unlike a filter change, which shows placeholders, a refresh must leave the data face up
        // while it runs.
        QCOMPARE(screen->allList()->face(), ui::ListTemplate::Face::Data);
        QTRY_COMPARE(idsOf(screen->allList()->records()), QList<qint64>{2});
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included here for
// Q_OBJECT to link.
KELZA_TEST_MAIN(TstActivitiesListScreen)
#include "tst_activities_list_screen.moc"
