/*
 * Drives the whole team page, from its header, tabs and menu to logo upload, reloads and offline
 * display, on a scripted server. The fixture answers the team route with two members, 17 points
 * and two competitions; a test replaces routes or container providers and signs a user in before
 * open() builds the screen. Tests then act on real widgets and compare what is shown with the
 * requests recorded. Reloads are told apart by counting requests before and after an action, so
 * the count has to be taken before the click or the invalidation. The offline test holds the team
 * request back by hand to look at the page in between.
 */
#include "core/network/api_client_provider.h"
#include "features/teams/application/teams_providers.h"
#include "features/teams/data/teams_repository.h"
#include "features/teams/presentation/dashboard/team_dashboard_tab.h"
#include "features/teams/presentation/team_detail/team_detail_screen.h"
#include "features/teams/presentation/team_detail/team_header.h"
#include "features/teams/presentation/team_detail/team_logo_picker.h"
#include "features/teams/presentation/team_detail/team_members_tab.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/button.h"
#include "platform/ui/refresh_action.h"
#include "platform/ui/scroll_away_header.h"
#include "platform/ui/scrolling_tab_bar.h"
#include "platform/ui/skeleton_list.h"
#include "platform/ui/tab_bar.h"
#include "shared/widgets/error_state.h"
#include "shared/widgets/follow_button.h"
#include "shared/widgets/surface_card.h"
#include "support/loopback_api_client.h"
#include "support/people_widgets_fixture.h"
#include "support/test_main.h"
#include "support/widget_queries.h"
#include "team_records.h"
#include "team_tab_metatype.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kTeamDetailTeamPath = u"/api/teams/5"_qs;

// Issa is given an empty genre argument and Awa Féminin. User 9 is also the one who signs in as a
// plain member in the relation test.
const QByteArray kTeamDetailMembers = userJson(7, u"Issa"_qs, u"Koné"_qs, {}, u"Senior"_qs) + "," +
    userJson(9, u"Awa"_qs, u"Bamba"_qs, u"Féminin"_qs, u"Senior"_qs);

// Starts with a comma because teamJson() is given it as further fields of the team object. The
// second competition has no season or category, so the tab also has to cope with a sparse one.
const QByteArray kCompetitions = R"(,"statistics":{"points":17},"competitions":[
    {"id":3,"nom":"Coupe du Plateau","saison":"2025-2026","categorie":"Senior"},{"id":4,"nom":"Ligue 2"}])";

} // namespace

class TestTeamDetailScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }
    void init()
    {
        m_f = teamPageFixture();
        m_f->server.setRoute("GET", kTeamDetailTeamPath,
                             ScriptedResponse::json(200, teamJson(kTeamDetailMembers, kCompetitions)));
        // The test object outlives each test, so the locations recorded by the previous one are
        // dropped here; tests compare the whole list.
        m_opened.clear();
    }
    void cleanup()
    {
        // The screen uses the fixture's container, so it goes first.
        m_screen.reset();
        m_f.reset();
    }

    void tabsAndActionsByRelation_data();
    void tabsAndActionsByRelation();
    void headerCounters();
    void headerBuiltAgainOnlyWhenTheTeamChanged_data();
    void headerBuiltAgainOnlyWhenTheTeamChanged();
    void menuOfTheOwner();
    void menuSwitchesTabAndCloses();
    void failedLoadRetries();
    void competitionsTab();
    void competitionsTabWithoutCompetition();
    void logoUpload_data();
    void logoUpload();
    void dashboardReloads_data();
    void dashboardReloads();
    void headerScrollsAwayAndTheTabsStay();
    void tabsScrollWhenTheyNeedMoreRoom_data();
    void tabsScrollWhenTheyNeedMoreRoom();
    void cachedTeamShowsAtOnceOffline();

private:
    // Builds the screen for team 5 on the given tab and records the locations it asks to open. The
    // team loads afterwards, which is why callers wait with QTRY before they read tabs or header.
    // The height is 900 whatever the width.
    TeamDetailScreen *open(TeamTab tab, int width = 1100)
    {
        m_screen = std::make_unique<TeamDetailScreen>(m_f->container, 5, tab, nullptr,
                                                      [this](const QString &location) { m_opened.append(location); });
        m_screen->resize(width, 900);
        m_screen->show();
        return m_screen.get();
    }
    std::unique_ptr<ScreenFixture> m_f;
    std::unique_ptr<TeamDetailScreen> m_screen;
    QStringList m_opened;
};

void TestTeamDetailScreen::tabsAndActionsByRelation_data()
{
    QTest::addColumn<qint64>("userId"); // 0: nobody signed in
    QTest::addColumn<bool>("admin");
    QTest::addColumn<TeamTab>("route");
    QTest::addColumn<int>("tabCount");
    QTest::addColumn<TeamTab>("shownTab");
    QTest::addColumn<bool>("ownerActions");
    QTest::addColumn<bool>("follow");

    // A visitor has no add-member tab, so the route falls back to the dashboard. The tab count
    // grows with the relation: 3 for a visitor or nobody, 4 for a member or an administrator, 5
    // for the owner.
    QTest::newRow("visitor on add-member")
        << qint64(40) << false << TeamTab::add << 3 << TeamTab::dashboard << false << true;
    QTest::newRow("signed out") << qint64(0) << false << TeamTab::members << 3 << TeamTab::members << false << false;
    QTest::newRow("member") << qint64(9) << false << TeamTab::performances << 4 << TeamTab::performances << false
                            << true;
    // An administrator who is not in the team sees as many tabs as a member, but none of the
    // owner's actions.
    QTest::newRow("administrator") << qint64(40) << true << TeamTab::performances << 4 << TeamTab::performances << false
                                   << true;
    // The owner can stay on the add-member route and gets the logo and edit buttons, but no button
    // to follow their own team.
    QTest::newRow("owner on add-member") << kOwnerId << false << TeamTab::add << 5 << TeamTab::add << true << false;
}

void TestTeamDetailScreen::tabsAndActionsByRelation()
{
    QFETCH(qint64, userId);
    QFETCH(bool, admin);
    QFETCH(TeamTab, route);
    QFETCH(int, tabCount);
    QFETCH(TeamTab, shownTab);
    QFETCH(bool, ownerActions);
    QFETCH(bool, follow);
    // Id 0 skips the sign-in altogether, so the signed-out row runs without an account.
    if (userId != 0)
        m_f->signIn(Account{userId, 1, admin});
    open(route);
    // The tabs depend on the loaded team, so this wait has to come before the plain comparisons
    // below it.
    QTRY_COMPARE(m_screen->tabs().size(), tabCount);
    QCOMPARE(m_screen->tabBar()->count(), tabCount);
    QCOMPARE(m_screen->currentTab(), shownTab);
    QTRY_COMPARE(shown<FollowButton>(*m_screen).size(), follow ? 1 : 0);
    QTRY_COMPARE(shown(*m_screen, u"logoUploadButton"_qs).size(), ownerActions ? 1 : 0);
    QCOMPARE(shown(*m_screen, u"editTeamButton"_qs).size(), ownerActions ? 1 : 0);
    QCOMPARE(m_screen->title(), u"AS Lagune"_qs);
}

void TestTeamDetailScreen::headerCounters()
{
    open(TeamTab::dashboard);
    QTRY_VERIFY(m_screen->findChild<TeamHeader *>());
    // The counts come from the scripted team: two entries in kTeamDetailMembers, 17 points from
    // the statistics and two competitions.
    QCOMPARE(m_screen->findChild<TeamHeader *>()->badgeTexts(),
             (QStringList{u"2 membres"_qs, u"17 pts"_qs, u"2 compétitions"_qs}));
    QTRY_VERIFY(shownTexts(*m_screen).contains(u"Responsable : Koné Issa"_qs));
}

void TestTeamDetailScreen::headerBuiltAgainOnlyWhenTheTeamChanged_data()
{
    QTest::addColumn<int>("points"); // of the team read again
    QTest::addColumn<bool>("kept");
    QTest::newRow("team unchanged") << 17 << true;
    QTest::newRow("points changed") << 20 << false;
}

// The team read again keeps its header when nothing it shows changed; otherwise the header
// shows the change.
void TestTeamDetailScreen::headerBuiltAgainOnlyWhenTheTeamChanged()
{
    QFETCH(int, points);
    QFETCH(bool, kept);
    open(TeamTab::dashboard);
    QTRY_VERIFY(m_screen->findChild<TeamHeader *>());
    // A QPointer turns null when the header is deleted. With a plain pointer, a new header
    // allocated at the old address could look like the one kept.
    const QPointer<TeamHeader> header = m_screen->findChild<TeamHeader *>();
    QByteArray extra = kCompetitions;
    // With 17 the text is replaced by itself and the reply stays the same; with 20 the points are
    // the one difference.
    extra.replace("\"points\":17", "\"points\":" + QByteArray::number(points));
    m_f->server.setRoute("GET", kTeamDetailTeamPath, ScriptedResponse::json(200, teamJson(kTeamDetailMembers, extra)));
    // Counted before the invalidation, so that a larger number proves the team was read again.
    const qsizetype asked = m_f->server.requestsTo(kTeamDetailTeamPath).size();
    m_f->container.invalidate(teamDetailProvider(5));
    // Both conditions are needed: isLoading() may still be false before the new read starts, and a
    // request can have reached the server before its reply is handled.
    QTRY_VERIFY(m_f->server.requestsTo(kTeamDetailTeamPath).size() > asked &&
                !m_f->container.read(teamDetailProvider(5)).isLoading());
    // While a rebuild is under way two headers can exist, and findChild() could return the old
    // one; the wait ends when one is left.
    QTRY_COMPARE(m_screen->findChildren<TeamHeader *>().size(), 1);
    QCOMPARE(m_screen->findChild<TeamHeader *>() == header, kept);
    // Badge 1 is the points. value() gives an empty string for a missing badge, so the comparison
    // fails instead of reading out of range.
    QCOMPARE(m_screen->findChild<TeamHeader *>()->badgeTexts().value(1), u"%1 pts"_qs.arg(points));
}

void TestTeamDetailScreen::menuOfTheOwner()
{
    m_f->signIn(Account{kOwnerId});
    open(TeamTab::dashboard);
    // The menu depends on who is looking at the team, so it is opened once the owner's five tabs
    // are there.
    QTRY_COMPARE(m_screen->tabs().size(), 5);
    ui::BottomSheet *sheet = m_screen->openMenu();
    QStringList labels;
    for (const QWidget *tile : sheet->findChildren<QWidget *>(u"teamMenuTile"_qs))
        labels.append(tile->property("label").toString());
    QCOMPARE(labels,
             (QStringList{u"Tableau de bord"_qs, u"Nos activités"_qs, u"Nos matchs"_qs, u"Notre calendrier"_qs,
                          u"Gestion des membres"_qs, u"Nos compétitions"_qs, u"Ajouter un membre"_qs,
                          u"Créer un membre"_qs, u"Liste des équipes"_qs, u"Abonnements"_qs}));
    // A visitor's menu has neither owner tile.
    m_screen.reset();
    m_f->signIn(Account{40});
    open(TeamTab::dashboard);
    QTRY_COMPARE(m_screen->tabs().size(), 3);
    sheet = m_screen->openMenu();
    QCOMPARE(sheet->findChildren<QWidget *>(u"teamMenuTile"_qs).size(), 8);
}

void TestTeamDetailScreen::menuSwitchesTabAndCloses()
{
    m_f->signIn(Account{kOwnerId});
    open(TeamTab::members);
    QTRY_COMPARE(m_screen->currentTab(), TeamTab::members);
    // The sheet may be deleted once it closes, and the QPointer then turns null instead of
    // dangling. It is assigned the second menu further down.
    QPointer<ui::BottomSheet> sheet = m_screen->openMenu();
    QSignalSpy closed(sheet.data(), &ui::BottomSheet::finished);
    // findChildren() returns a list of its own, so closing the sheet from within a click does not
    // change the list being walked.
    for (SurfaceCard *tile : sheet->findChildren<SurfaceCard *>(u"teamMenuTile"_qs)) {
        if (tile->property("label") == u"Tableau de bord"_qs)
            QTest::mouseClick(tile, Qt::LeftButton);
    }
    // The click closes the sheet and switches the tab before it returns, so neither check waits.
    QCOMPARE(closed.size(), 1);
    QCOMPARE(m_screen->currentTab(), TeamTab::dashboard);

    // A route tile opens its page.
    sheet = m_screen->openMenu();
    for (SurfaceCard *tile : sheet->findChildren<SurfaceCard *>(u"teamMenuTile"_qs)) {
        if (tile->property("label") == u"Notre calendrier"_qs)
            QTest::mouseClick(tile, Qt::LeftButton);
    }
    // The whole list is compared, which also shows that the dashboard tile switched the tab
    // without opening a location.
    QCOMPARE(m_opened, QStringList{u"/calendar"_qs});
}

void TestTeamDetailScreen::failedLoadRetries()
{
    m_f->server.setRoute("GET", kTeamDetailTeamPath, ScriptedResponse::json(500, R"({"message":"Serveur en panne."})"));
    open(TeamTab::dashboard);
    QTRY_VERIFY(buttonReading(*m_screen, u"Réessayer"_qs));
    QVERIFY(shownTexts(*m_screen).contains(u"Impossible de charger"_qs));
    // Without a loaded team there is no name to show, so the title is the general word.
    QCOMPARE(m_screen->title(), u"Équipe"_qs);
    // The 200 ms delay leaves time to look at the page while the retry is pending. With an
    // immediate answer the team could replace the error panel before the check.
    m_f->server.setRoute(
        "GET", kTeamDetailTeamPath,
        ScriptedResponse::json(200, teamJson(kTeamDetailMembers)).withDelay(std::chrono::milliseconds(200)));
    QTest::mouseClick(buttonReading(*m_screen, u"Réessayer"_qs), Qt::LeftButton);
    // The error panel stays while the retry runs.
    QCoreApplication::processEvents();
    QVERIFY(!shown<ErrorState>(*m_screen).isEmpty());
    // Nobody is signed in, so three tabs mean the team has arrived and the error panel must be
    // gone.
    QTRY_COMPARE(m_screen->tabs().size(), 3);
    QVERIFY(shown<ErrorState>(*m_screen).isEmpty());
}

void TestTeamDetailScreen::competitionsTab()
{
    open(TeamTab::competitions);
    QTRY_COMPARE(m_screen->currentTab(), TeamTab::competitions);
    QWidget *tab = m_screen->tabView(TeamTab::competitions);
    // One card for each competition of the team, including Ligue 2, which has no season.
    QTRY_COMPARE(shown<SurfaceCard>(*tab, u"competitionCard"_qs).size(), 2);
    const QList<SurfaceCard *> cards = shown<SurfaceCard>(*tab, u"competitionCard"_qs);
    const QStringList texts = shownTexts(*tab);
    QVERIFY(texts.contains(u"Coupe du Plateau"_qs));
    QVERIFY(texts.contains(u"Ligue 2"_qs));
    QTest::mouseClick(cards.first(), Qt::LeftButton);
    // The first card is the Coupe du Plateau, and its id 3 ends the location.
    QCOMPARE(m_opened, QStringList{u"/competitions/3"_qs});
}

void TestTeamDetailScreen::competitionsTabWithoutCompetition()
{
    // This team JSON has no competitions field at all, unlike the one init() set, and the tab has
    // to show its empty message.
    m_f->server.setRoute("GET", kTeamDetailTeamPath, ScriptedResponse::json(200, teamJson(kTeamDetailMembers)));
    open(TeamTab::competitions);
    QTRY_COMPARE(m_screen->currentTab(), TeamTab::competitions);
    QWidget *tab = m_screen->tabView(TeamTab::competitions);
    QTRY_VERIFY(shownTexts(*tab).contains(u"Aucune compétition"_qs));
    QVERIFY(shown<SurfaceCard>(*tab, u"competitionCard"_qs).isEmpty());
    const QStringList texts = shownTexts(*tab);
    QVERIFY(texts.contains(u"Cette équipe n'est inscrite à aucune compétition."_qs));
}

void TestTeamDetailScreen::logoUpload_data()
{
    QTest::addColumn<bool>("picked");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("snack");
    // The status is unused when the choice is cancelled, as no upload is sent. The uploaded row
    // returns before any snack text is compared with its empty string.
    QTest::newRow("cancelled") << false << 0 << QString();
    QTest::newRow("uploaded") << true << 200 << QString();
    QTest::newRow("refused") << true << 422 << u"Le logo ne doit pas dépasser 2 Mo."_qs;
}

void TestTeamDetailScreen::logoUpload()
{
    QFETCH(bool, picked);
    QFETCH(int, status);
    QFETCH(QString, snack);
    const QString file = m_f->folder.filePath(u"logo.png"_qs);
    // A real image file, so the upload has something it can read and prepare.
    QImage(8, 8, QImage::Format_RGB32).save(file);
    // The prepared copy is made in a folder of this test's own, to see that it goes.
    const QString temporary = m_f->folder.filePath(u"tmp"_qs);
    QVERIFY(QDir().mkpath(temporary));
    qputenv("TMPDIR", QFile::encodeName(temporary));
    // A failed check returns from the test at once; the guard unsets TMPDIR on that path too, so
    // later tests do not use a folder deleted with this fixture.
    const auto restoreTemporary = qScopeGuard([] { qunsetenv("TMPDIR"); });
    // Stands in for the file dialog: the picker answers at once with the file, or with nothing as
    // if the user had cancelled.
    m_f->container.overrideWith(teamLogoPickerProvider,
                                std::make_shared<ui::ImagePicker>([picked, file](QWidget *, ui::ImageSource) {
                                    return picked ? std::optional(file) : std::nullopt;
                                }));
    const QString logoPath = u"/api/teams/5/logo"_qs;
    m_f->server.setRoute("POST", logoPath,
                         status == 200
                             ? ScriptedResponse::json(200, teamJson(kTeamDetailMembers))
                             : ScriptedResponse::json(status, R"({"message":"Le logo ne doit pas dépasser 2 Mo."})"));
    m_f->signIn(Account{kOwnerId});
    open(TeamTab::dashboard);
    QTRY_VERIFY(m_screen->findChild<LogoUploadButton *>());
    LogoUploadButton *button = m_screen->findChild<LogoUploadButton *>();
    // Taken before the click, so the reload that follows a successful upload raises the count
    // above it.
    const int loads = m_f->server.requestsTo(kTeamDetailTeamPath).size();
    QTest::mouseClick(button->button(), Qt::LeftButton);
    if (!picked) {
        // A cancelled choice must not leave the button busy. The events are run once before
        // looking, so that a request wrongly queued would have a chance to leave.
        QVERIFY(!button->isBusy());
        QCoreApplication::processEvents();
        QVERIFY(m_f->server.requestsTo(logoPath).isEmpty());
        return;
    }
    // The button turns busy within the click, before any reply can arrive.
    QVERIFY(button->isBusy());
    QTRY_COMPARE(m_f->server.requestsTo(logoPath).size(), 1);
    // A success reads the team again, while a refusal shows the server's own message in the snack.
    if (status == 200)
        QTRY_VERIFY(m_f->server.requestsTo(kTeamDetailTeamPath).size() > loads);
    else
        QTRY_COMPARE(snackText(m_screen.get()), snack);
    // The button is looked up again because the team read after the upload may have led to a new
    // one.
    QTRY_VERIFY(!m_screen->findChild<LogoUploadButton *>()->isBusy());
    // Sent or refused, the prepared copy is gone; the chosen file stays.
    QTRY_VERIFY(QDir(temporary).isEmpty());
    QVERIFY(QFile::exists(file));
}

void TestTeamDetailScreen::dashboardReloads_data()
{
    QTest::addColumn<bool>("pulled"); // else a new logo reloads the team
    QTest::addColumn<int>("dashboards");
    // The dashboard is requested once on opening. A team reload leaves it at 1, while a pull reads
    // it again and makes it 2.
    QTest::newRow("the team reloaded") << false << 1;
    QTest::newRow("the dashboard pulled to refresh") << true << 2;
}

void TestTeamDetailScreen::dashboardReloads()
{
    QFETCH(bool, pulled);
    QFETCH(int, dashboards);
    const QString dashboardPath = u"/api/teams/5/dashboard"_qs;
    m_f->server.setRoute("GET", dashboardPath, ScriptedResponse::json(200, R"({"statistics":{"wins":2}})"));
    m_f->server.setRoute("GET", u"/api/teams/5/statistics"_qs, ScriptedResponse::json(200, "{}"));
    const QString file = m_f->folder.filePath(u"logo.png"_qs);
    QImage(8, 8, QImage::Format_RGB32).save(file);
    m_f->container.overrideWith(teamLogoPickerProvider,
                                std::make_shared<ui::ImagePicker>(
                                    [file](QWidget *, ui::ImageSource) -> std::optional<QString> { return file; }));
    m_f->server.setRoute("POST", u"/api/teams/5/logo"_qs, ScriptedResponse::json(200, teamJson(kTeamDetailMembers)));
    m_f->signIn(Account{kOwnerId});
    open(TeamTab::dashboard);
    // Waits for the content and not just the tab, so the first dashboard request is answered
    // before anything is counted.
    QTRY_VERIFY(m_screen->findChild<TeamDashboardTab *>() && m_screen->findChild<TeamDashboardTab *>()->content());
    QCOMPARE(m_f->server.requestsTo(dashboardPath).size(), 1);
    const int teamLoads = m_f->server.requestsTo(kTeamDetailTeamPath).size();

    // The two branches reload the team by different ways, a refresh or a logo upload; the check
    // after them expects exactly one more team request from both.
    if (pulled)
        m_screen->findChild<TeamDashboardTab *>()->refreshAction()->trigger();
    else
        QTest::mouseClick(m_screen->findChild<LogoUploadButton *>()->button(), Qt::LeftButton);
    QTRY_COMPARE(m_f->server.requestsTo(kTeamDetailTeamPath).size(), teamLoads + 1);
    QTRY_VERIFY(!m_f->container.read(teamDetailProvider(5)).isLoading());
    // One more round trip: whatever the new team set off has reached the server by then.
    QCoreApplication::processEvents();
    // A count that should stay at 1 cannot be awaited, as it is right from the start. This request
    // goes out after any the reload caused, and its answer marks the moment to count.
    awaitTask(m_f->container.read(teamsRepositoryProvider)->statistics(5));
    QCOMPARE(m_f->server.requestsTo(dashboardPath).size(), dashboards);
}

void TestTeamDetailScreen::headerScrollsAwayAndTheTabsStay()
{
    m_f->server.setRoute("GET", u"/api/teams/5/dashboard"_qs, ScriptedResponse::json(200, R"({"statistics":{}})"));
    m_f->signIn(Account{kOwnerId});
    open(TeamTab::dashboard, 600);
    // A small window makes the dashboard taller than its view, which the scroll range check below
    // depends on.
    m_screen->resize(600, 700);
    QTRY_VERIFY(m_screen->findChild<TeamDashboardTab *>() && m_screen->findChild<TeamDashboardTab *>()->content());
    auto *header = m_screen->findChild<TeamHeader *>();
    QTabBar *tabs = m_screen->tabBar();
    // Where the tab bar stands in the page under the top bar.
    auto *page = m_screen->findChild<ui::ScrollAwayHeader *>();
    QVERIFY(page);
    // Measured anew at each call, because the position changes as the header scrolls away.
    const auto tabsTop = [tabs, page] { return tabs->mapTo(page, QPoint(0, 0)).y(); };
    // At first the bar stands below the header, so its top is at least the header's height.
    QVERIFY(tabsTop() >= header->height());
    QVERIFY(!header->visibleRegion().isEmpty());

    // Scrolling the tab down: the header goes, the tab bar stays at the top with its shadow.
    QScrollBar *scroll = m_screen->findChild<TeamDashboardTab *>()->scrollArea()->verticalScrollBar();
    QVERIFY(scroll->maximum() > 0);
    // One scroll movement is shared: the header takes the first part, the content the rest. With
    // the bar at 300 and the scroll at 0, 340 is asked for; 300 moves the header out and 40
    // remains as the scroll value checked below.
    scroll->setValue(scroll->value() + tabsTop() + 40);
    QCOMPARE(tabsTop(), 0);
    // The header still exists; an empty visible region means that no part of it is left on screen.
    QVERIFY(header->visibleRegion().isEmpty());
    QVERIFY(tabs->isVisible());
    QVERIFY(page->showsShadow());
    QCOMPARE(scroll->value(), 40);

    // Another tab keeps the header away.
    m_screen->switchTo(TeamTab::members);
    QCOMPARE(tabsTop(), 0);
    QVERIFY(header->visibleRegion().isEmpty());
}

void TestTeamDetailScreen::tabsScrollWhenTheyNeedMoreRoom_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("arrows");
    QTest::newRow("600") << 600 << true;
    QTest::newRow("1300") << 1300 << false;
}

void TestTeamDetailScreen::tabsScrollWhenTheyNeedMoreRoom()
{
    QFETCH(int, width);
    QFETCH(bool, arrows);
    m_f->signIn(Account{kOwnerId});
    open(TeamTab::performances, width);
    QTRY_COMPARE(m_screen->tabs().size(), 5);
    auto *bar = m_screen->findChild<ui::ScrollingTabBar *>();
    QVERIFY(bar);
    // The arrows depend on the laid-out width, so the first check waits. Both appear together at
    // 600 and neither at 1300.
    QTRY_COMPARE(bar->forwardButton()->isVisible(), arrows);
    QCOMPARE(bar->backButton()->isVisible(), arrows);
    ui::TabBar *tabs = m_screen->tabBar();
    // The bar's parent acts as the window onto it: tabs outside the parent's rectangle are cut
    // off.
    const QWidget *window = tabs->parentWidget();
    // Brings the tab and the window into the coordinates of the scrolling bar and tests whether
    // the overlap is the tab itself. A tab from 500 to 650 in a window ending at 560 overlaps up
    // to 560 only, so it is not whole.
    const auto shownWhole = [&](int index) {
        const QRect tab = tabs->tabRect(index).translated(tabs->mapTo(bar, QPoint(0, 0)));
        return tab.intersected(QRect(window->mapTo(bar, QPoint(0, 0)), window->size())) == tab;
    };
    // The tab opened, then the last one chosen from the menu, are shown whole.
    QTRY_VERIFY(shownWhole(3));
    m_screen->switchTo(TeamTab::competitions);
    QTRY_VERIFY(shownWhole(4));
    if (arrows) {
        QVERIFY(bar->forwardButton()->width() >= 32);
        // A step back moves the last tab at least partly out of view, which shows that the arrow
        // really scrolls.
        QTest::mouseClick(bar->backButton(), Qt::LeftButton);
        QVERIFY(!shownWhole(4));
    }
}

KELZA_TEST_MAIN(TestTeamDetailScreen)
namespace {

// The detail as the client gives it without the server, once `wait` ends: a request to a
// server just gone is slow to fail (its retries wait), then the cached team comes.
QCoro::Task<Team> slowOfflineDetail(std::shared_ptr<TeamsRepository> repository, std::shared_ptr<VirtualSleeper> wait,
                                    qint64 teamId)
{
    // The sleeper is in manual mode, so the six seconds end when the test calls completeAll(). The
    // shared pointers are taken by value and live in the coroutine's frame, so both objects
    // outlast the wait.
    co_await wait->sleep(std::chrono::seconds(6));
    auto reading = repository->detail(teamId);
    co_return co_await reading;
}

} // namespace

// Offline, the page shows the cached team at once, before the request for it fails, and its
// header counts the members its members tab lists.
void TestTeamDetailScreen::cachedTeamShowsAtOnceOffline()
{
    auto retries = std::make_shared<VirtualSleeper>(VirtualSleeper::Mode::Manual);
    // The overrides come before open(), so the screen's first read of the team already meets a
    // refused client and the held-back detail.
    m_f->container.overrideWith(apiClientProvider, refusedApiClient(m_f->credentials));
    m_f->container.overrideWith(teamDetailProvider, [retries](Ref &ref, qint64 teamId) {
        return slowOfflineDetail(ref.watch(teamsRepositoryProvider), retries, teamId);
    });
    // Ends the pending sleep on every way out, including a failed check, so the coroutine is not
    // left suspended.
    const auto completeRetries = qScopeGuard([retries] { retries->completeAll(); });
    // The row as the pull of the teams wrote it (no members), and the members of the last detail.
    m_f->cacheEntity(TeamsRepository::entityTypeName, teamJson(5, u"AS Lagune"_qs, kOwnerId, "\"members_count\":6"));
    QByteArray members;
    // Builds ids 21 to 25, with a comma before each member but the first to keep the array valid.
    for (int i = 1; i <= 5; ++i)
        members += (i > 1 ? "," : "") + userJson(20 + i, u"Joueur"_qs, u"Membre %1"_qs.arg(i));
    m_f->cacheEntity(TeamsRepository::membersEntityTypeName, "{\"id\":5,\"members\":[" + members + "]}");

    open(TeamTab::members);
    QTRY_VERIFY(m_screen->findChild<TeamHeader *>());
    auto *tab = qobject_cast<TeamMembersTab *>(m_screen->tabView(TeamTab::members));
    QVERIFY(tab);
    QTRY_COMPARE(tab->filteredMembers().size(), 5);
    QCOMPARE(m_screen->title(), u"AS Lagune"_qs);
    QCOMPARE(m_screen->findChild<TeamHeader *>()->badgeTexts().value(0), u"5 membres"_qs);
    QVERIFY(shownTexts(*tab).contains(u"5 membres"_qs));
    // No placeholder is left either: the cached members take the place of the loading list.
    QVERIFY(shown<ui::SkeletonList>(*m_screen).isEmpty());
    // One sleep still pending proves that everything checked so far came from the cache and not
    // from the finished request.
    QCOMPARE(retries->pendingCount(), 1); // the request has not failed yet

    // It fails: the cached team stays, the same in the header and the tab.
    retries->completeAll();
    // hasValue() holds once the detail has ended with the cached team instead of an error. The
    // checks after it repeat the earlier ones, to show that the page did not change.
    QTRY_VERIFY(m_f->container.read(teamDetailProvider(5)).hasValue());
    QCOMPARE(m_screen->title(), u"AS Lagune"_qs);
    QCOMPARE(tab->filteredMembers().size(), 5);
    QCOMPARE(m_screen->findChild<TeamHeader *>()->badgeTexts().value(0), u"5 membres"_qs);
    QVERIFY(shownTexts(*tab).contains(u"5 membres"_qs));
}

#include "tst_team_detail_screen.moc"
