/*
 * Opens the administration page of one user, team, competition or venue against a scripted server
 * and checks what the page shows, what it sends and what it reads again. Most tests build an
 * Editor, which signs in, scripts the record and four empty lists and starts the page; they then
 * wait for loaded(), act on the widgets and compare the requests recorded by the server. Routes
 * and observers must be in place before the click or refresh that needs them, because the answer
 * is chosen when the request comes in. ListWatch keeps the list providers listened to, so that a
 * re-read after a change shows up as a request count.
 */
#include "core/constants/app_theme.h"
#include "features/admin/admin_routes.h"
#include "features/admin/application/admin_providers.h"
#include "features/admin/presentation/admin_manage_screen.h"
#include "features/admin/presentation/widgets/admin_status_panel.h"
#include "features/admin/presentation/widgets/user_privileges.h"
#include "platform/routing/navigation.h"
#include "platform/ui/async_view.h"
#include "platform/ui/button.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/label.h"
#include "platform/ui/refresh_action.h"
#include "platform/ui/section_tabs.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/toggle_switch.h"
#include "shared/widgets/status_badge.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/text_contrast.h"
#include "support/theme_width_rows.h"
#include "support/widget_queries.h"

#include <QDir>
#include <QPointer>
#include <QTest>

#include <boost/json/parse.hpp>

using namespace kelza;
using namespace kelza::test;

namespace {

// Status 6 is not among the codes the drop-down offers, and the two flags start on opposite sides,
// so each switch has a different starting position. switchesFollowTheRecord() replaces the exact
// text "is_admin": false in it, so the spacing of that pair must stay as it is.
const QByteArray kBlockedUser =
    R"({"id": 12, "nom": "Koné", "prenoms": "Awa", "email": "awa.kone@kelza.test", "avatar": null, "statut": 6,
        "is_blocked": true, "is_admin": false})";
// Code 9 has no label of its own: the panel falls back to "Statut 9" with the help icon.
const QByteArray kTeamOutsideItsTable = R"({"id": 4, "nom": "AS Lagune", "lieu": "Cocody", "logo": null, "statut": 9})";
// Differs from kDisqualifiedTeam only in statut, 1 against 2, so a test that swaps one for the
// other changes the status and nothing else.
const QByteArray kActiveTeam = R"({"id": 4, "nom": "AS Lagune", "lieu": "Cocody", "logo": null, "statut": 1})";
const QByteArray kDisqualifiedTeam = R"({"id": 4, "nom": "AS Lagune", "lieu": "Cocody", "logo": null, "statut": 2})";
// The empty lieu leaves the page without a subtitle, which statusPanelShowsTheRecordsCode() relies
// on.
const QByteArray kVenue = R"({"id": 5, "nom_terrain": "Stade Félix", "lieu": "", "photo": null, "statut": 3})";
// Carries no statut at all; the panel is still expected to show a label, "Planifié".
const QByteArray kCompetition =
    R"({"id": 3, "nom": "Coupe de la Lagune", "categorie": "Senior", "genre": "Masculin", "photo": null})";

const QString kUserPath = QStringLiteral("/api/users/12");
const QString kTeamPath = QStringLiteral("/api/teams/4");
const QString kTeamStatus = QStringLiteral("/api/admin/teams/4/status");
// The order here is the order of the counts returned by listLoads(): users, teams, competitions,
// fields.
const QStringList kListPaths = {QStringLiteral("/api/admin/users"), QStringLiteral("/api/admin/teams"),
                                QStringLiteral("/api/admin/competitions"), QStringLiteral("/api/admin/fields")};
// One valid page without rows, enough for the list providers to load; the tests count the reads
// and ignore the content.
const QByteArray kEmptyPage = R"({"data": [], "current_page": 1, "last_page": 1, "total": 0, "per_page": 15})";

// One signed-in page on one record, with its own server and container. Two editors in the same
// test therefore count their requests separately.
struct Editor
{
    ScreenFixture f;

    // The order matters: the page asks for its record as soon as it is started, so the session and
    // the routes have to exist before start(). The record is still on its way when the constructor
    // returns, hence the wait for loaded() in the tests.
    Editor(const QString &location, const QString &recordPath, const QByteArray &record, int width = 900)
    {
        f.signIn(administrator);
        f.server.setRoute("GET", recordPath, ScriptedResponse::json(200, record));
        for (const QString &path : kListPaths)
            f.server.setRoute("GET", path, ScriptedResponse::json(200, kEmptyPage));
        f.start(adminRoutes(), location, {}, width);
    }

    AdminManageScreen *screen() const { return f.page<AdminManageScreen>(); }
    // False both while no page exists and while the record is loading or has failed, so it can be
    // polled from the first moment without a null check by the caller.
    bool loaded() const { return screen() && screen()->recordView()->face() == ui::AsyncView::Face::Data; }
    // Counts requests that reached the server, whatever they were answered, so a second read is
    // seen even when it brings the same record.
    qsizetype loads(const QString &path) const { return f.server.requestsTo(path).size(); }
};

// What the four list providers fetch while something listens to them.
struct ListWatch
{
    // The callbacks are empty because only the act of listening counts: it makes each provider
    // fetch, which the tests see as a first count of 1 for every list. The object has to stay in
    // scope until the last count is compared.
    explicit ListWatch(ProviderContainer &container)
        : users(container.listen(adminUsersProvider, [](const auto &) {}))
        , teams(container.listen(adminTeamsProvider, [](const auto &) {}))
        , competitions(container.listen(adminCompetitionsProvider, [](const auto &) {}))
        , fields(container.listen(adminFieldsProvider, [](const auto &) {}))
    { }

    // Held as members so that the four subscriptions live exactly as long as the watch.
    ProviderSubscription<AsyncValue<PagedResult<AdminUserRow>>> users;
    ProviderSubscription<AsyncValue<PagedResult<AdminTeamRow>>> teams;
    ProviderSubscription<AsyncValue<PagedResult<AdminCompetitionRow>>> competitions;
    ProviderSubscription<AsyncValue<PagedResult<AdminFieldRow>>> fields;
};

// Returns one count per entry of kListPaths, in that order: {1, 1, 1, 1} after the first reads,
// {2, 2, 2, 2} once a change has made all of them load again.
QList<qsizetype> listLoads(const ScreenFixture &f)
{
    QList<qsizetype> loads;
    for (const QString &path : kListPaths)
        loads.append(f.server.requestsTo(path).size());
    return loads;
}

} // namespace

class TestAdminManageScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    // The title, the current tab and the avatar's shape of each kind of record.
    void framesEachKindOfRecord_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("recordPath");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("tab");
        // Stands for two facts that go together: the avatar is a circle and the page has the
        // privileges section. Both hold for the user row alone.
        QTest::addColumn<bool>("round");
        QTest::newRow("user") << "/admin/manage/utilisateurs/12" << kUserPath << kBlockedUser << "Gérer · Utilisateur"
                              << "Utilisateurs" << true;
        QTest::newRow("team") << "/admin/manage/equipes/4" << kTeamPath << kActiveTeam << "Gérer · Équipe"
                              << "Équipes" << false;
        QTest::newRow("competition") << "/admin/manage/competitions/3"
                                     << "/api/competitions/3" << kCompetition << "Gérer · Compétition"
                                     << "Compétitions" << false;
        QTest::newRow("venue") << "/admin/manage/terrains/5"
                               << "/api/fields/5" << kVenue << "Gérer · Terrain"
                               << "Terrains" << false;
    }

    void framesEachKindOfRecord()
    {
        QFETCH(QString, location);
        QFETCH(QString, recordPath);
        QFETCH(QByteArray, record);
        QFETCH(QString, title);
        QFETCH(QString, tab);
        QFETCH(bool, round);
        Editor editor(location, recordPath, record);
        QTRY_VERIFY(editor.loaded());
        AdminManageScreen *screen = editor.screen();
        QCOMPARE(screen->title(), title);
        const int current = screen->sectionTabs()->currentIndex();
        // The tab bar gives an index; it is turned back into a section through allAdminSections(),
        // so this also needs the tabs to follow the order of that list.
        QCOMPARE(adminSectionLabel(allAdminSections().at(current)), tab);
        // The privileges section exists for a user only; for the other kinds the accessor returns
        // null and must be checked before use.
        QCOMPARE(screen->privileges() != nullptr, round);
        // Inside the rounded square's corner, outside the circle: there the page shows as
        // at the very corner.
        const QImage avatar = screen->avatar()->grab().toImage();
        // A circle leaves the point 14 pixels in from both edges uncovered only if its diameter is
        // around 100 pixels or more, since the gap on the diagonal is about 0.29 of the radius. A
        // much smaller avatar would need another sample point.
        QCOMPARE(avatar.pixel(14, 14) == avatar.pixel(1, 1), round);
    }

    // The panel shows every code, tabled or not; the blocked badge only for a blocked user;
    // the subtitle only when there is one.
    void statusPanelShowsTheRecordsCode_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("recordPath");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("icon");
        // True only for the record with is_blocked set; the venue, team and competition records
        // have no such field and must show no badge.
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<bool>("subtitle");
        QTest::newRow("user of status 6, blocked")
            << "/admin/manage/utilisateurs/12" << kUserPath << kBlockedUser << "Administrateur"
            << "shield_outlined" << true << true;
        QTest::newRow("team outside its table")
            << "/admin/manage/equipes/4" << kTeamPath << kTeamOutsideItsTable << "Statut 9"
            << "help_outline" << false << true;
        QTest::newRow("venue without a place") << "/admin/manage/terrains/5"
                                               << "/api/fields/5" << kVenue << "En rénovation"
                                               << "construction_outlined" << false << false;
        QTest::newRow("competition without status") << "/admin/manage/competitions/3"
                                                    << "/api/competitions/3" << kCompetition << "Planifié"
                                                    << "event_available_outlined" << false << true;
    }

    void statusPanelShowsTheRecordsCode()
    {
        QFETCH(QString, location);
        QFETCH(QString, recordPath);
        QFETCH(QByteArray, record);
        QFETCH(QString, label);
        QFETCH(QString, icon);
        QFETCH(bool, blocked);
        QFETCH(bool, subtitle);
        Editor editor(location, recordPath, record);
        QTRY_VERIFY(editor.loaded());
        AdminStatusPanel *panel = editor.screen()->statusPanel();
        QCOMPARE(panel->label()->text(), label);
        QCOMPARE(panel->option().icon, icon);
        // isVisibleTo() asks whether the badge would show if the panel did, so the result does not
        // depend on the window being on screen.
        QCOMPARE(panel->blockedBadge()->isVisibleTo(panel), blocked);
        // Comparing the number of shown labels with 1 covers both cases: no label when the place
        // is empty, and exactly one, not two, when there is a subtitle.
        QCOMPARE(shown<ui::Label>(*editor.screen(), QStringLiteral("recordSubtitle")).size() == 1, subtitle);
    }

    // A code not offered leaves the drop-down empty and the button disabled until an offered
    // code is chosen; choosing the record's own code leaves it disabled.
    void offersOnlyWhatMayBeSet()
    {
        Editor user(QStringLiteral("/admin/manage/utilisateurs/12"), kUserPath, kBlockedUser);
        QTRY_VERIFY(user.loaded());
        // Four codes are offered for a user and the record's 6 is not one of them, so nothing can
        // be preselected: index -1 and no shown choice, instead of the first entry by default.
        QCOMPARE(user.screen()->statusChoice()->count(), 4);
        QCOMPARE(user.screen()->shownChoice(), std::nullopt);
        QCOMPARE(user.screen()->statusChoice()->currentIndex(), -1);
        QVERIFY(!user.screen()->updateButton()->isEnabled());
        // 3 is offered and differs from the record's 6, which are the two conditions for the
        // button to be enabled.
        user.screen()->choose(3);
        QCOMPARE(user.screen()->shownChoice(), std::optional<qint64>(3));
        QVERIFY(user.screen()->updateButton()->isEnabled());

        Editor team(QStringLiteral("/admin/manage/equipes/4"), kTeamPath, kActiveTeam);
        QTRY_VERIFY(team.loaded());
        // The team's own code 1 is offered, so it is preselected. The button stays disabled
        // because choice and record are equal.
        QCOMPARE(team.screen()->statusChoice()->currentValue().toLongLong(), 1);
        QVERIFY(!team.screen()->updateButton()->isEnabled());
        team.screen()->choose(2);
        QVERIFY(team.screen()->updateButton()->isEnabled());
        // Going 1, 2, 1 shows that the button depends on comparing the choice with the record, not
        // on whether the drop-down was ever touched.
        team.screen()->choose(1);
        QVERIFY(!team.screen()->updateButton()->isEnabled());
    }

    // An update sends the code, reads the four lists and the record again and says so; the
    // choice stays, so the button is disabled once the record carries it.
    void updateReadsEverythingAgain()
    {
        Editor editor(QStringLiteral("/admin/manage/equipes/4"), kTeamPath, kActiveTeam);
        QTRY_VERIFY(editor.loaded());
        // The lists must be listened to, and their first reads finished, before the update;
        // otherwise a first read could not be told from a re-read in the counts below.
        ListWatch lists(editor.f.container);
        QTRY_COMPARE(listLoads(editor.f), (QList<qsizetype>{1, 1, 1, 1}));
        // Both answers are changed before the click. The page has already loaded with status 1, so
        // the new GET answer is met only by the read that follows the PUT.
        editor.f.server.setRoute("PUT", kTeamStatus, ScriptedResponse::json(200, kDisqualifiedTeam));
        editor.f.server.setRoute("GET", kTeamPath, ScriptedResponse::json(200, kDisqualifiedTeam));
        bool busySeen = false;
        std::optional<ui::AsyncView::Face> faceWhileRefetching;
        // The observer runs when a request reaches the server, before its answer gets back to the
        // page. That is the moment to sample the busy state during the PUT and the face of the
        // view during the second GET.
        editor.f.server.setRequestObserver([&](const RecordedRequest &request) {
            // All three signs are needed at once: the page says it is busy, and neither the
            // drop-down nor the button can start a second change.
            if (request.path == kTeamStatus)
                busySeen = editor.screen()->isBusy() && !editor.screen()->statusChoice()->isEnabled() &&
                    !editor.screen()->updateButton()->isEnabled();
            if (request.path == kTeamPath)
                faceWhileRefetching = editor.screen()->recordView()->face();
        });
        editor.screen()->choose(2);
        QTest::mouseClick(editor.screen()->updateButton(), Qt::LeftButton);
        QTRY_COMPARE(snackText(editor.screen()), QStringLiteral("Statut mis à jour."));
        QVERIFY(busySeen);
        QCOMPARE(editor.f.lastBody(kTeamStatus), boost::json::parse(R"({"statut": 2})"));
        // Each list goes from one read to two. The wait is needed because the re-reads run on
        // their own and may end after the snack is shown.
        QTRY_COMPARE(listLoads(editor.f), (QList<qsizetype>{2, 2, 2, 2}));
        QTRY_COMPARE(editor.screen()->statusPanel()->label()->text(), QStringLiteral("Disqualifié"));
        // One read at opening and one after the update; a third would mean the record is fetched
        // twice for a single change.
        QCOMPARE(editor.loads(kTeamPath), 2);
        // The record stayed on screen while it was read again.
        QCOMPARE(faceWhileRefetching, std::optional(ui::AsyncView::Face::Data));
        // The choice is still 2 and the record now carries 2 as well, so the equality rule seen in
        // offersOnlyWhatMayBeSet() disables the button again.
        QCOMPARE(editor.screen()->shownChoice(), std::optional<qint64>(2));
        QVERIFY(!editor.screen()->updateButton()->isEnabled());
    }

    void readAgainKeepsThePicture_data()
    {
        QTest::addColumn<QByteArray>("reread");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("title");
        // Each row changes one field against kActiveTeam. Here only statut goes from 1 to 2, while
        // name and null logo are equal, so the picture widget must survive.
        QTest::newRow("the status changed") << kDisqualifiedTeam << true << QStringLiteral("AS Lagune");
        QTest::newRow("the name changed")
            << QByteArray(R"({"id": 4, "nom": "AS Lagune II", "lieu": "Cocody", "logo": null, "statut": 1})") << false
            << QStringLiteral("AS Lagune II");
        QTest::newRow("the logo changed")
            << QByteArray(R"({"id": 4, "nom": "AS Lagune", "lieu": "Cocody", "logo": "l.png", "statut": 1})") << false
            << QStringLiteral("AS Lagune");
    }

    // Read again, the record's picture is made again only when its picture or name changed.
    void readAgainKeepsThePicture()
    {
        QFETCH(QByteArray, reread);
        QFETCH(bool, kept);
        QFETCH(QString, title);
        Editor editor(QStringLiteral("/admin/manage/equipes/4"), kTeamPath, kActiveTeam);
        QTRY_VERIFY(editor.loaded());
        // A QPointer turns null when its widget is deleted. A plain pointer could compare equal to
        // a new widget that happens to be allocated at the same address.
        const QPointer<QWidget> picture = editor.screen()->findChild<QWidget *>(QStringLiteral("recordAvatar"));
        QVERIFY(picture);
        editor.f.server.setRoute("GET", kTeamPath, ScriptedResponse::json(200, reread));
        editor.screen()->refreshAction()->trigger();
        // Three waits in a row, as each covers less than it seems: the request has arrived, the
        // provider has finished with the answer, the title shows it. In the row where the name
        // stays the same the title matches from the start, so only the wait on the provider proves
        // that the re-read is over.
        QTRY_COMPARE(editor.loads(kTeamPath), 2);
        QTRY_VERIFY(!editor.f.container.read(adminTargetProvider({AdminEntity::equipes, 4})).isLoading());
        QTRY_COMPARE(editor.screen()->findChild<ui::Label *>(QStringLiteral("recordTitle"))->text(), title);
        // The same object when kept; otherwise the old one is gone or another one is found under
        // the name.
        QCOMPARE(editor.screen()->findChild<QWidget *>(QStringLiteral("recordAvatar")) == picture, kept);
        // Exactly one avatar in the page: a replaced picture must be removed, not left beside the
        // new one.
        QCOMPARE(editor.screen()->findChildren<QWidget *>(QStringLiteral("recordAvatar")).size(), 1);
    }

    // A refusal shows its message, reads nothing again and keeps the choice.
    void refusalKeepsTheChoice()
    {
        Editor editor(QStringLiteral("/admin/manage/equipes/4"), kTeamPath, kActiveTeam);
        QTRY_VERIFY(editor.loaded());
        ListWatch lists(editor.f.container);
        // The baseline for the end of the test: these counts must be unchanged after the refusal.
        QTRY_COMPARE(listLoads(editor.f), (QList<qsizetype>{1, 1, 1, 1}));
        editor.f.server.setRoute("PUT", kTeamStatus, ScriptedResponse::json(422, R"({"message": "Statut refusé."})"));
        editor.screen()->choose(3);
        QTest::mouseClick(editor.screen()->updateButton(), Qt::LeftButton);
        // The text shown is the message of the 422 body, not a general one.
        QTRY_COMPARE(snackText(editor.screen()), QStringLiteral("Statut refusé."));
        QTRY_VERIFY(!editor.screen()->isBusy());
        // The choice is 3 and the record still 1, so the button is enabled again and the same
        // change can be sent once more without choosing it anew.
        QCOMPARE(editor.screen()->shownChoice(), std::optional<qint64>(3));
        QVERIFY(editor.screen()->updateButton()->isEnabled());
        // A short run of the event loop gives an unwanted re-read the chance to reach the server
        // before the counts are compared.
        QTest::qWait(10);
        QCOMPARE(listLoads(editor.f), (QList<qsizetype>{1, 1, 1, 1}));
        QCOMPARE(editor.loads(kTeamPath), 1);
    }

    // The switches show the record: a click asks and stays put; the record read again moves
    // it. A refused block leaves it where it was.
    void switchesFollowTheRecord()
    {
        Editor editor(QStringLiteral("/admin/manage/utilisateurs/12"), kUserPath, kBlockedUser);
        QTRY_VERIFY(editor.loaded());
        UserPrivileges *privileges = editor.screen()->privileges();
        QVERIFY(privileges->blockedSwitch()->isChecked());
        QVERIFY(!privileges->adminSwitch()->isChecked());
        // The same user with one flag turned. If the text to replace were not found, the copy
        // would equal the original and the last wait for the switch would time out.
        QByteArray granted = kBlockedUser;
        granted.replace(R"("is_admin": false)", R"("is_admin": true)");
        editor.f.server.setRoute("POST", QStringLiteral("/api/admin/admins"),
                                 ScriptedResponse::json(200, R"({"message": "ok"})"));
        editor.f.server.setRoute("GET", kUserPath, ScriptedResponse::json(200, granted));
        // Starts as true, so the test also fails if the request is never observed and the value
        // never overwritten.
        bool movedBeforeAnswer = true;
        editor.f.server.setRequestObserver([&](const RecordedRequest &request) {
            if (request.path == QStringLiteral("/api/admin/admins"))
                movedBeforeAnswer = privileges->adminSwitch()->isChecked();
        });
        // The click only sends the request. The switch is checked three times: right after the
        // click, when the request reaches the server, and after the re-read, which alone may turn
        // it on.
        QTest::mouseClick(privileges->adminSwitch(), Qt::LeftButton);
        QVERIFY(!privileges->adminSwitch()->isChecked());
        QTRY_COMPARE(snackText(editor.screen()), QStringLiteral("Rôle administrateur accordé."));
        QVERIFY(!movedBeforeAnswer);
        QCOMPARE(editor.f.lastBody(QStringLiteral("/api/admin/admins")),
                 boost::json::parse(R"({"id_utilisateur": 12})"));
        // Moved by the second GET of the user, which now answers with is_admin true; the answer of
        // the POST holds no flag.
        QTRY_VERIFY(privileges->adminSwitch()->isChecked());

        editor.f.server.setRoute(
            "PUT", QStringLiteral("/api/admin/users/12/status"),
            ScriptedResponse::json(422, R"({"message": "Impossible de bloquer le dernier administrateur."})"));
        // The switch is on, so the click asks for the opposite, is_blocked false. The refusal
        // leaves the record, and with it the switch, as it was.
        QTest::mouseClick(privileges->blockedSwitch(), Qt::LeftButton);
        QTRY_COMPARE(snackText(editor.screen()), QStringLiteral("Impossible de bloquer le dernier administrateur."));
        QCOMPARE(editor.f.lastBody(QStringLiteral("/api/admin/users/12/status")),
                 boost::json::parse(R"({"is_blocked": false})"));
        // The message can appear before the page is free again; the switch is checked for being
        // enabled only once the busy state has ended.
        QTRY_VERIFY(!editor.screen()->isBusy());
        QVERIFY(privileges->blockedSwitch()->isChecked());
        QVERIFY(privileges->blockedSwitch()->isEnabled());
    }

    // The page closed while its change runs: the answer touches nothing.
    void closedWhileAChangeRuns()
    {
        // Set up without Editor because start() needs its third argument here, which Editor leaves
        // empty: the test closes the page with pop().
        ScreenFixture f;
        f.signIn(administrator);
        f.server.setRoute("GET", kTeamPath, ScriptedResponse::json(200, kActiveTeam));
        f.server.setRoute("PUT", kTeamStatus, ScriptedResponse::json(200, kDisqualifiedTeam));
        f.start(adminRoutes(), QStringLiteral("/admin/manage/equipes/4"), QStringLiteral("/admin/plans"));
        QTRY_VERIFY(f.page<AdminManageScreen>() &&
                    f.page<AdminManageScreen>()->recordView()->face() == ui::AsyncView::Face::Data);
        bool answered = false;
        // The |= keeps the flag once set, since later requests to other paths would otherwise turn
        // it back to false.
        f.server.setAnswerObserver([&](const RecordedRequest &request) { answered |= request.path == kTeamStatus; });
        // Closing the page from here puts the close between the request and its answer, the very
        // case to test; closing it after the click could come too early or too late.
        f.server.setRequestObserver([&](const RecordedRequest &request) {
            if (request.path == kTeamStatus)
                Navigation(f.container).pop();
        });
        f.page<AdminManageScreen>()->choose(2);
        QTest::mouseClick(f.page<AdminManageScreen>()->updateButton(), Qt::LeftButton);
        // First the answer must be out and the page gone, then the loop runs a little longer so
        // that a late reaction could still show. The snack is looked for in the window, as the
        // page no longer exists.
        QTRY_VERIFY(answered);
        QTRY_VERIFY(!f.page<AdminManageScreen>());
        QTest::qWait(10);
        QCOMPARE(snackText(&f.window), QString());
    }

    // Two editors of one record share one fetch; a failed fetch offers "Réessayer".
    void oneFetchPerRecord()
    {
        Editor editor(QStringLiteral("/admin/manage/equipes/4"), kTeamPath, kActiveTeam);
        QTRY_VERIFY(editor.loaded());
        // The same location opened again puts a second page over the first, hence two screens.
        // Both read adminTargetProvider with the same entity and id, so the record's path stays at
        // one request.
        Navigation(editor.f.container).open(QStringLiteral("/admin/manage/equipes/4"));
        QTRY_COMPARE(editor.f.window.findChildren<AdminManageScreen *>().size(), 2);
        QTest::qWait(10);
        QCOMPARE(editor.loads(kTeamPath), 1);

        ScreenFixture f;
        f.signIn(administrator);
        // The first GET is answered with 404 and the next with the team, so the data can appear
        // only if the button really reads again.
        f.server.setRouteSequence("GET", kTeamPath,
                                  {ScriptedResponse::json(404, R"({"message": "Équipe introuvable."})"),
                                   ScriptedResponse::json(200, kActiveTeam)});
        f.start(adminRoutes(), QStringLiteral("/admin/manage/equipes/4"));
        QTRY_VERIFY(f.page<AdminManageScreen>() &&
                    f.page<AdminManageScreen>()->recordView()->face() == ui::AsyncView::Face::Error);
        QTest::mouseClick(buttonReading(*f.page<AdminManageScreen>(), QStringLiteral("Réessayer")), Qt::LeftButton);
        QTRY_COMPARE(f.page<AdminManageScreen>()->recordView()->face(), ui::AsyncView::Face::Data);
    }

    void rendersInBothThemes_data() { addThemeWidthRows(); }

    // A blocked user and a venue, every text readable at every width in both themes.
    void rendersInBothThemes()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        for (const bool user : {true, false}) {
            // Set before the editor is built, and without a transition, so that no colour is
            // measured halfway between two themes.
            ui::ThemeManager().setTheme(dark ? AppTheme::darkTheme() : AppTheme::lightTheme(),
                                        ui::ThemeManager::Transition::Immediate);
            Editor editor(user ? QStringLiteral("/admin/manage/utilisateurs/12")
                               : QStringLiteral("/admin/manage/terrains/5"),
                          user ? kUserPath : QStringLiteral("/api/fields/5"), user ? kBlockedUser : kVenue, width);
            QTRY_VERIFY(editor.loaded());
            // Lets pending layout and paint events run before the texts are measured.
            QCoreApplication::processEvents();
            const QString scene = QStringLiteral("admin-manage-%1-%2-%3")
                                      .arg(user ? "user" : "venue")
                                      .arg(width)
                                      .arg(dark ? "dark" : "light");
            // Measured first and judged last: the checks at the end return from the function when
            // they fail, and by then the screenshot is saved and the light theme is back.
            const QList<TextContrast> measures = measureTexts(scene, &editor.f.window);
            const QStringList failures = contrastFailures(measures);
            // Screenshots are written only when the variable names a folder; a normal run skips
            // this block.
            if (const QString folder = qEnvironmentVariable("KELZA_SHOTS_DIR"); !folder.isEmpty()) {
                QDir().mkpath(folder);
                // The window is made 1100 high for the picture only, after the measuring, so the
                // measured texts are the same with and without screenshots.
                editor.f.window.resize(width, 1100);
                QCoreApplication::processEvents();
                QVERIFY(render(&editor.f.window).save(QDir(folder).filePath(scene + QStringLiteral(".png"))));
            }
            // The theme outlives this function, so it is put back before the last two checks,
            // which would leave the function on failure.
            ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
            // Without any measured text the list of failures would be empty too, and the test
            // would pass having looked at nothing.
            QVERIFY(!measures.isEmpty());
            QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        }
    }
};

// The test class is declared in this .cpp with Q_OBJECT, so the moc output has to be included
// after it.
KELZA_TEST_MAIN(TestAdminManageScreen)
#include "tst_admin_manage_screen.moc"
