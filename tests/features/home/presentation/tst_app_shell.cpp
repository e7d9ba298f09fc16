#include "shell_fixture.h"

#include "features/home/presentation/widgets/command_palette.h"
#include "features/home/presentation/widgets/palette_row.h"
#include "features/home/presentation/widgets/sidebar.h"
#include "features/home/presentation/widgets/sidebar_search.h"
#include "features/home/presentation/widgets/sidebar_tile.h"
#include "features/home/presentation/widgets/sync_banner.h"
#include "features/home/presentation/widgets/user_footer.h"
#include "platform/json/json_codec.h"
#include "platform/ui/count_badge.h"
#include "platform/ui/navigation_item.h"
#include "platform/ui/text_field.h"
#include "support/test_main.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>

using namespace kelza;
using kelza::test::Session;
using kelza::test::ShellFixture;

namespace {

SidebarTile *tileFor(const AppShell &shell, const QString &path)
{
    for (SidebarTile *tile : shell.sidebar()->tiles()) {
        if (tile->item().path == path)
            return tile;
    }
    return nullptr;
}

QStringList selectedPaths(const AppShell &shell)
{
    QStringList paths;
    for (SidebarTile *tile : shell.sidebar()->tiles()) {
        if (tile->isSelected())
            paths.append(tile->item().path);
    }
    return paths;
}

void pressControl(ShellFixture &f, Qt::Key key)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : f.shell();
    QTest::keyClick(target, key, Qt::ControlModifier);
}

// Whether the whole of `tile` shows in the sidebar's scrolled list.
bool inView(const AppShell &shell, const SidebarTile *tile)
{
    const QWidget *viewport = shell.sidebar()->scrollArea()->viewport();
    const QRect shown(tile->mapTo(viewport, QPoint(0, 0)), tile->size());
    return viewport->rect().contains(shown);
}

QAction *menuAction(const AppShell &shell, const QString &text)
{
    for (QAction *action : shell.sidebar()->footer()->accountMenu()->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

CommandPalette *openPalette()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *palette = qobject_cast<CommandPalette *>(widget); palette && palette->isVisible())
            return palette;
    }
    return nullptr;
}

} // namespace

class TestAppShell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        test::prepareTestEnvironment();
        test::useAppTheme();
    }

    void layoutFollowsTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sidebar");
        QTest::addColumn<bool>("extended");
        QTest::newRow("699: bottom bar") << 699 << false << false;
        QTest::newRow("700: narrow sidebar") << 700 << true << false;
        QTest::newRow("999: narrow sidebar") << 999 << true << false;
        QTest::newRow("1000: extended sidebar") << 1000 << true << true;
    }
    void layoutFollowsTheWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, sidebar);
        QFETCH(bool, extended);
        ShellFixture f;
        f.start(QStringLiteral("/teams"), width);
        AppShell *shell = f.shell();
        QVERIFY(shell);
        QCOMPARE(shell->sidebar()->isVisible(), sidebar);
        QCOMPARE(shell->bottomBar()->isVisible(), !sidebar);
        if (sidebar) {
            QCOMPARE(shell->sidebar()->isExtended(), extended);
            QCOMPARE(shell->sidebar()->width(), extended ? Sidebar::extendedWidth : Sidebar::narrowWidth);
            QCOMPARE(shell->sidebar()->search()->isExtended(), extended);
            QCOMPARE(shell->sidebar()->search()->toolTip(),
                     extended ? QString() : QStringLiteral("Rechercher (Ctrl+K)"));
            for (SidebarTile *tile : shell->sidebar()->tiles()) {
                QCOMPARE(tile->isExtended(), extended);
                QCOMPARE(tile->toolTip(), extended ? QString() : tile->item().label);
            }
        } else {
            QCOMPARE(shell->bottomBar()->currentIndex(), 3);
            QCOMPARE(shell->bottomBar()->item(3)->text(), QStringLiteral("Équipes"));
        }
    }

    // Before its width is known the shell shows neither bar, so that the one its width leaves
    // hidden is never measured nor placed (text measured for nothing before the first frame).
    void onlyTheBarOfTheFirstWidthIsLaidOut_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("bottom bar") << 600;
        QTest::newRow("sidebar") << 1300;
    }
    void onlyTheBarOfTheFirstWidthIsLaidOut()
    {
        QFETCH(int, width);
        ShellFixture f;
        {
            AppShell unsized(f.container, QStringLiteral("/"), new QWidget);
            QVERIFY(unsized.sidebar()->isHidden());
            QVERIFY(unsized.bottomBar()->isHidden());
        }
        f.start(QStringLiteral("/"), width);
        AppShell *shell = f.shell();
        const bool wide = width >= AppShell::sidebarMinWidth;
        QCOMPARE(shell->sidebar()->isVisible(), wide);
        QCOMPARE(shell->bottomBar()->isVisible(), !wide);
        // A layout sizes only the widgets it places.
        QWidget *hidden = wide ? static_cast<QWidget *>(shell->bottomBar()) : shell->sidebar();
        QVERIFY(!hidden->testAttribute(Qt::WA_Resized));
    }

    void sidebarWidthAnimatesWhenTheWindowCrosses1000()
    {
        ShellFixture f;
        f.start(QStringLiteral("/"), 1200);
        Sidebar *sidebar = f.shell()->sidebar();
        f.window.resize(800, 720);
        QVERIFY(!sidebar->isExtended());
        auto *animation = sidebar->findChild<QPropertyAnimation *>();
        QVERIFY(animation);
        QCOMPARE(animation->duration(), 200);
        QCOMPARE(animation->endValue().toInt(), Sidebar::narrowWidth);
        QTRY_COMPARE(sidebar->width(), Sidebar::narrowWidth);
    }

    // A window shrunk from 1200 px to 600 in one step gets there: the sidebar, which hides
    // below 700, does not hold it at its own width plus the page's.
    void sidebarHoldsNoMinimumWidth()
    {
        ShellFixture f;
        f.start(QStringLiteral("/"), 1200);
        QLabel *page = f.shell()->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(f.shell()->sidebar()->isVisible());
        QVERIFY(f.shell()->minimumSizeHint().width() < Sidebar::extendedWidth);
        if (page)
            page->setMinimumWidth(420);
        f.window.resize(600, 720);
        QTRY_COMPARE(f.window.width(), 600);
        QVERIFY(!f.shell()->sidebar()->isVisible());
    }

    void bottomBarOnlyOnTheBarPages_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("index");
        QTest::newRow("/") << "/" << 0;
        QTest::newRow("/teams") << "/teams" << 3;
        QTest::newRow("/more") << "/more" << 4;
        QTest::newRow("team page") << "/teams/12" << -1;
        QTest::newRow("/calendar") << "/calendar" << -1;
        QTest::newRow("/settings") << "/settings" << -1;
    }
    void bottomBarOnlyOnTheBarPages()
    {
        QFETCH(QString, location);
        QFETCH(int, index);
        ShellFixture f;
        f.start(location, 699);
        QCOMPARE(f.shell()->bottomBar()->isVisible(), index >= 0);
        if (index >= 0)
            QCOMPARE(f.shell()->bottomBar()->currentIndex(), index);
    }

    void bottomBarGoes()
    {
        ShellFixture f;
        f.start(QStringLiteral("/"), 500);
        QTest::mouseClick(f.shell()->bottomBar()->item(1), Qt::LeftButton);
        QCOMPARE(f.router->location(), QStringLiteral("/matches"));
        QCOMPARE(f.shell()->bottomBar()->currentIndex(), 1);
    }

    void shortcutsFrom700_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        QTest::newRow("700") << 700 << "/matches";
        QTest::newRow("1200") << 1200 << "/matches";
        QTest::newRow("699: nothing") << 699 << "/";
    }
    void shortcutsFrom700()
    {
        QFETCH(int, width);
        QFETCH(QString, expected);
        ShellFixture f;
        f.start(QStringLiteral("/"), width);
        QSignalSpy moves(f.router.get(), &Router::locationChanged);
        pressControl(f, Qt::Key_1); // already on "/": nothing
        QCOMPARE(moves.count(), 0);
        pressControl(f, Qt::Key_2);
        QCOMPARE(f.router->location(), expected);
        if (width >= 700) {
            pressControl(f, Qt::Key_4);
            QCOMPARE(f.router->location(), QStringLiteral("/teams"));
            pressControl(f, Qt::Key_3);
            QCOMPARE(f.router->location(), QStringLiteral("/competitions"));
        }
    }

    void activeEntry_data()
    {
        QTest::addColumn<Session>("session");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("team members") << Session::member << "/teams/12/members" << QStringList{"/teams"};
        QTest::newRow("/more: none") << Session::member << "/more" << QStringList{};
        QTest::newRow("administration teams")
            << Session::administrator << "/admin/teams" << QStringList{"/admin/teams"};
    }
    void activeEntry()
    {
        QFETCH(Session, session);
        QFETCH(QString, location);
        QFETCH(QStringList, selected);
        ShellFixture f(session);
        f.start(location, 1200);
        QTRY_COMPARE(selectedPaths(*f.shell()), selected);
        for (SidebarTile *tile : f.shell()->sidebar()->tiles())
            QCOMPARE(tile->glyphName(), tile->isSelected() ? tile->item().selectedIcon : tile->item().icon);
    }

    // A group's chat stays under the section it was opened from; back, the page below shows
    // its own entry again.
    void entryOfAPageOpenedFromAnother_data()
    {
        QTest::addColumn<QString>("from");
        QTest::newRow("the directory") << "/messaging/directory";
        QTest::newRow("the conversations") << "/messaging";
    }
    void entryOfAPageOpenedFromAnother()
    {
        QFETCH(QString, from);
        ShellFixture f;
        f.start(from, 1200);
        QTRY_COMPARE(selectedPaths(*f.shell()), QStringList{from});
        const QCoro::Task<std::any> opened = f.router->push(QStringLiteral("/messaging/groups/3"));
        QCOMPARE(f.router->location(), QStringLiteral("/messaging/groups/3"));
        QCOMPARE(selectedPaths(*f.shell()), QStringList{from});
        QVERIFY(f.router->pop());
        QCOMPARE(selectedPaths(*f.shell()), QStringList{from});
        f.router->go(QStringLiteral("/notifications"));
        const QCoro::Task<std::any> openedElsewhere = f.router->push(QStringLiteral("/messaging/groups/3"));
        QCOMPARE(selectedPaths(*f.shell()), QStringList{QStringLiteral("/messaging")});
    }

    void unreadBadges_data()
    {
        QTest::addColumn<int>("unread");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << "0";
        QTest::newRow("1200") << 1200 << "999+";
    }
    void unreadBadges()
    {
        QFETCH(int, unread);
        QFETCH(QString, text);
        ShellFixture f(Session::member, unread);
        f.start(QStringLiteral("/"), 1200);
        SidebarTile *notifications = tileFor(*f.shell(), QStringLiteral("/notifications"));
        QTRY_COMPARE(notifications->badgeCount(), unread);
        QCOMPARE(ui::countBadgeText(notifications->badgeCount()), text);
        for (SidebarTile *tile : f.shell()->sidebar()->tiles()) {
            if (tile != notifications)
                QCOMPARE(tile->badgeCount(), 0);
        }
    }

    void plusCarriesTheBadgeButOnMore_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("badge");
        QTest::newRow("/") << "/" << 5;
        QTest::newRow("/matches") << "/matches" << 5;
        QTest::newRow("/competitions") << "/competitions" << 5;
        QTest::newRow("/teams") << "/teams" << 5;
        QTest::newRow("/more") << "/more" << 0;
    }
    void plusCarriesTheBadgeButOnMore()
    {
        QFETCH(QString, location);
        QFETCH(int, badge);
        ShellFixture f(Session::member, 5);
        f.start(location, 600);
        QTRY_VERIFY(f.container.read(unreadNotificationsCountProvider).hasValue());
        QCOMPARE(f.shell()->bottomBar()->item(4)->badgeCount(), badge);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(f.shell()->bottomBar()->item(i)->badgeCount(), 0);
    }

    void noUnreadNoBadgeInTheBar()
    {
        ShellFixture f(Session::member, 0);
        f.start(QStringLiteral("/"), 600);
        QTRY_VERIFY(f.container.read(unreadNotificationsCountProvider).hasValue());
        QCOMPARE(f.shell()->bottomBar()->item(4)->badgeCount(), 0);
    }

    void bannerIsHiddenWhileIdle()
    {
        ShellFixture f;
        f.start(QStringLiteral("/"), 1200);
        QTRY_VERIFY(f.server.requestsTo(QStringLiteral("/api/notifications")).size() == 1);
        QTRY_COMPARE(f.shell()->banner()->status(), SyncStatus::idle);
        QVERIFY(!f.shell()->banner()->isVisible());
        // The page starts at the top once the layout has taken the hidden banner out (on the
        // next turn of the event loop): the banner takes no space.
        const QList<QLabel *> labels = f.shell()->findChildren<QLabel *>();
        const auto page = std::find_if(labels.begin(), labels.end(),
                                       [](QLabel *label) { return label->text() == QStringLiteral("/"); });
        QVERIFY(page != labels.end());
        QTRY_COMPARE((*page)->mapTo(f.shell(), QPoint(0, 0)).y(), 0);
    }

    void bannerLeavesTheSidebarInPlace_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("listScrolled");
        QTest::newRow("narrow sidebar") << 800 << false;
        QTest::newRow("extended sidebar") << 1200 << false;
        QTest::newRow("extended sidebar, its list at its end") << 1200 << true;
    }
    void bannerLeavesTheSidebarInPlace()
    {
        QFETCH(int, width);
        QFETCH(bool, listScrolled);
        ShellFixture f;
        f.start(QStringLiteral("/teams"), width);
        if (listScrolled) {
            f.window.resize(width, 480);
            QScrollBar *bar = f.shell()->sidebar()->scrollArea()->verticalScrollBar();
            QTRY_VERIFY(bar->maximum() > 0);
            bar->setValue(bar->maximum());
        }
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("/api/notifications")).size(), 1);
        QTRY_VERIFY(!f.container.read(syncServiceProvider)->isRunning());
        QTRY_VERIFY(!f.shell()->banner()->isVisible());
        QCoreApplication::processEvents();
        const auto places = [&f] {
            QList<QRect> rects{
                QRect(f.shell()->sidebar()->mapTo(&f.window, QPoint(0, 0)), f.shell()->sidebar()->size())};
            for (SidebarTile *tile : f.shell()->sidebar()->tiles())
                rects.append(QRect(tile->mapTo(&f.window, QPoint(0, 0)), tile->size()));
            return rects;
        };
        const QList<QRect> before = places();

        f.server.setRoute("GET", QStringLiteral("/api/notifications"), test::ScriptedResponse::json(500, "{}"));
        QTest::mouseMove(tileFor(*f.shell(), QStringLiteral("/teams")));
        f.shell()->retrySchedule()->runNow();
        QTRY_COMPARE(f.shell()->banner()->status(), SyncStatus::error);
        QTRY_VERIFY(f.shell()->banner()->isVisible());
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(places(), before);
    }

    void oneSyncPerAppearance()
    {
        ShellFixture f;
        f.start(QStringLiteral("/"), 1200);
        // The unread count, read while the shell builds, registers the notifications before the sync.
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("/api/notifications")).size(), 1);
        QVERIFY(!f.server.requestsTo(QStringLiteral("/api/notifications/unread-count")).isEmpty());
        f.router->go(QStringLiteral("/matches"));
        f.router->go(QStringLiteral("/teams"));
        QTest::qWait(50);
        QCOMPARE(f.server.requestsTo(QStringLiteral("/api/notifications")).size(), 1);

        menuAction(*f.shell(), QStringLiteral("Déconnexion"))->trigger();
        QTRY_COMPARE(f.router->location(), QStringLiteral("/login"));
        QTRY_VERIFY(!f.shell());

        AppUser user = AppUser::fromJson(json::parseJson(test::userJson(false)).as_object());
        test::awaitTask(f.container.read(authNotifierProvider.notifier())->completeRegistration(user, "token"));
        QTRY_VERIFY(f.shell());
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("/api/notifications")).size(), 2);
    }

    void noRequestBeforeTheSignInPageWithoutAStoredSignIn()
    {
        ShellFixture f(Session::none);
        f.start(QStringLiteral("/"), 1200);
        QTRY_COMPARE(f.router->location(), QStringLiteral("/login"));
        QVERIFY(!f.shell());
        QCOMPARE(f.server.requests().size(), 0);
    }

    void syncAndUnreadCountWaitForTheSignIn()
    {
        ShellFixture f(Session::member, 2);
        QList<SignInStatus> statusAtRequest;
        f.server.setRequestObserver([&](const test::RecordedRequest &request) {
            if (request.path.startsWith(QStringLiteral("/api/notifications")))
                statusAtRequest.append(f.status());
        });
        f.start(QStringLiteral("/"), 1200);
        QCOMPARE(f.status(), SignInStatus::unknown);
        QVERIFY(f.shell()->isVisible());

        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("/api/notifications")).size(), 1);
        QTRY_COMPARE(tileFor(*f.shell(), QStringLiteral("/notifications"))->badgeCount(), 2);
        QVERIFY(!statusAtRequest.isEmpty());
        for (SignInStatus status : std::as_const(statusAtRequest))
            QCOMPARE(status, SignInStatus::signedIn);
    }

    void failedSyncIsRetriedAndTheBannerRunsOneAtOnce()
    {
        ShellFixture f;
        f.server.setRoute("GET", QStringLiteral("/api/notifications"), test::ScriptedResponse::json(500, "{}"));
        f.start(QStringLiteral("/"), 1200);
        SyncBanner *banner = f.shell()->banner();
        QTRY_COMPARE(banner->status(), SyncStatus::error);
        const auto pulls = [&f] { return f.server.requestsTo(QStringLiteral("/api/notifications")).size(); };
        const qsizetype firstRun = pulls();
        // It names what failed, says when it tries again, and that a click does it now.
        QCOMPARE(banner->text(),
                 QStringLiteral("Erreur de synchronisation : Notifications. Nouvel essai à ") +
                     f.clock->now().addSecs(15).toLocalTime().toString(QStringLiteral("HH:mm:ss")) +
                     QStringLiteral(". Cliquez pour réessayer maintenant."));

        // Nothing is sent again before the first delay.
        f.retrySleeper->advance(std::chrono::seconds(14));
        QTest::qWait(20);
        QCOMPARE(pulls(), firstRun);
        f.retrySleeper->advance(std::chrono::seconds(1));
        QTRY_VERIFY(pulls() > firstRun);
        QTRY_COMPARE(banner->status(), SyncStatus::error);
        QTRY_VERIFY(!f.container.read(syncServiceProvider)->isRunning());
        QCOMPARE(f.retrySleeper->requestedWaits().last(), std::chrono::milliseconds(std::chrono::seconds(30)));

        // The server is back: a click on the banner syncs without waiting the 30 s.
        f.server.setRoute("GET", QStringLiteral("/api/notifications"),
                          test::ScriptedResponse::json(200, R"({"data":[]})"));
        const qsizetype secondRun = pulls();
        QTest::mouseClick(banner, Qt::LeftButton);
        QTRY_COMPARE(banner->status(), SyncStatus::idle);
        QVERIFY(pulls() > secondRun);
        QVERIFY(!f.shell()->retrySchedule()->isWaiting());
    }

    void accountMenu()
    {
        ShellFixture f;
        f.start(QStringLiteral("/settings"), 1200);
        QTRY_COMPARE(f.status(), SignInStatus::signedIn);
        QStringList texts;
        for (QAction *action : f.shell()->sidebar()->footer()->accountMenu()->actions())
            texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(texts, (QStringList{"Mon profil", "Paramètres", "-", "Déconnexion"}));
        QCOMPARE(f.shell()->sidebar()->footer()->toolTip(), QStringLiteral("Mon compte"));

        QSignalSpy moves(f.router.get(), &Router::locationChanged);
        menuAction(*f.shell(), QStringLiteral("Paramètres"))->trigger();
        QCOMPARE(moves.count(), 0);
        menuAction(*f.shell(), QStringLiteral("Mon profil"))->trigger();
        QCOMPARE(f.router->location(), QStringLiteral("/profile"));

        menuAction(*f.shell(), QStringLiteral("Déconnexion"))->trigger();
        QTRY_COMPARE(f.router->location(), QStringLiteral("/login"));
        QCOMPARE(f.status(), SignInStatus::signedOut);
    }

    void footerAndAdministrationFollowTheSignIn()
    {
        ShellFixture f(Session::administrator);
        f.start(QStringLiteral("/"), 1200);
        QCOMPARE(f.status(), SignInStatus::unknown);
        UserFooter *footer = f.shell()->sidebar()->footer();
        QCOMPARE(footer->fullName(), QString());
        QCOMPARE(footer->email(), QString());
        QVERIFY(!f.shell()->sidebar()->groupHeaders().contains(QStringLiteral("ADMINISTRATION")));

        QTRY_COMPARE(f.status(), SignInStatus::signedIn);
        QCOMPARE(footer->fullName(), QStringLiteral("Awa Diallo"));
        QCOMPARE(footer->email(), QStringLiteral("awa@club.test"));
        QCOMPARE(f.shell()->sidebar()->groupHeaders(),
                 (QStringList{"MATCHS", "COMPÉTITIONS", "ÉQUIPES", "COMMUNAUTÉ", "MON COMPTE", "ADMINISTRATION"}));
    }

    // An e-mail longer than the extended footer is cut with an ellipsis inside it, whole in
    // its tool tip.
    void footerCutsALongEmail()
    {
        ShellFixture f(Session::member);
        const QString email = QStringLiteral("issa.kone.responsable.des.equipes@club-de-football.test");
        f.preferences->setValue(
            QStringLiteral("current_user_json"),
            QStringLiteral(R"({"id":2,"nom":"Koné","prenoms":"Issa","email":"%1","telephone":"0701"})").arg(email));
        f.start(QStringLiteral("/"), 1200);
        QTRY_COMPARE(f.status(), SignInStatus::signedIn);
        UserFooter *footer = f.shell()->sidebar()->footer();
        QCOMPARE(footer->email(), email);
        QLabel *line = nullptr;
        for (QLabel *label : footer->findChildren<QLabel *>())
            if (label->toolTip() == email)
                line = label;
        QVERIFY(line);
        QTRY_VERIFY(line->text().endsWith(u'…'));
        QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <= line->width());
        QVERIFY(footer->rect().contains(line->geometry()));
    }

    // The count badge sits on the glyph's top right corner: inside the tile, before the label,
    // over a quarter of the glyph at most and clear of its lower part.
    void badgeLeavesTheGlyphAndLabelClear_data()
    {
        QTest::addColumn<bool>("extended");
        QTest::addColumn<int>("count");
        for (const bool extended : {false, true}) {
            for (const int count : {3, 128}) {
                QTest::addRow("%s, %d", extended ? "extended" : "narrow", count) << extended << count;
            }
        }
    }
    void badgeLeavesTheGlyphAndLabelClear()
    {
        QFETCH(bool, extended);
        QFETCH(int, count);
        SidebarTile tile(buildNavGroups(false).at(4).items.at(3)); // "Notifications"
        tile.setExtended(extended);
        tile.setBadgeCount(count);
        tile.resize(tile.sizeHint());
        const QRectF glyph = tile.glyphRect();
        const QRectF badge = tile.badgeRect();
        QVERIFY(!badge.isEmpty());
        QVERIFY(QRectF(tile.rect()).contains(badge));
        if (extended)
            QVERIFY(badge.right() < glyph.right() + 14);
        const QRectF covered = badge.intersected(glyph);
        QVERIFY2(covered.width() * covered.height() <= glyph.width() * glyph.height() / 4,
                 qPrintable(QStringLiteral("%1 x %2").arg(covered.width()).arg(covered.height())));
        QVERIFY(badge.bottom() <= glyph.top() + glyph.height() / 3);
        tile.setBadgeCount(0);
        QVERIFY(tile.badgeRect().isEmpty());
    }

    void hintPointsAtAnUnreadEntryOutOfSight_data()
    {
        QTest::addColumn<int>("unread");
        QTest::newRow("unread") << 5;
        QTest::newRow("none") << 0;
    }
    void hintPointsAtAnUnreadEntryOutOfSight()
    {
        QFETCH(int, unread);
        ShellFixture f(Session::member, unread);
        f.start(QStringLiteral("/"), 800);
        Sidebar *sidebar = f.shell()->sidebar();
        SidebarTile *notifications = tileFor(*f.shell(), QStringLiteral("/notifications"));
        QTRY_COMPARE(notifications->badgeCount(), unread);
        QTRY_VERIFY(!inView(*f.shell(), notifications));
        if (unread == 0) {
            QVERIFY(!sidebar->badgeHint()->isVisible());
            return;
        }
        QTRY_VERIFY(sidebar->badgeHint()->isVisible());
        QVERIFY(sidebar->badgeHint()->pointsDown());
        QTest::mouseClick(sidebar->badgeHint(), Qt::LeftButton);
        QTRY_VERIFY(inView(*f.shell(), notifications));
        QVERIFY(!sidebar->badgeHint()->isVisible());
        QCOMPARE(f.router->location(), QStringLiteral("/")); // the hint only scrolls
    }

    void hintStandsClearOfTheEntries_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("width");
        QTest::newRow("Équipes, extended") << QStringLiteral("/teams") << 1200;
        QTest::newRow("Calendrier, extended") << QStringLiteral("/calendar") << 1200;
        QTest::newRow("Équipes, narrow") << QStringLiteral("/teams") << 800;
    }
    void hintStandsClearOfTheEntries()
    {
        QFETCH(QString, location);
        QFETCH(int, width);
        ShellFixture f(Session::member, 5);
        f.start(QStringLiteral("/"), width);
        f.window.resize(width, 560);
        Sidebar *sidebar = f.shell()->sidebar();
        SidebarTile *selected = tileFor(*f.shell(), location);
        f.router->go(location);
        QTRY_VERIFY(selected->isSelected());
        QTRY_VERIFY(sidebar->badgeHint()->isVisible());
        QTRY_VERIFY(inView(*f.shell(), selected));
        // Outside the visible part of the list: over no entry, nor the selected one's marker.
        const QWidget *viewport = sidebar->scrollArea()->viewport();
        const QRect list(viewport->mapTo(sidebar, QPoint(0, 0)), viewport->size());
        const QRect hint(sidebar->badgeHint()->mapTo(sidebar, QPoint(0, 0)), sidebar->badgeHint()->size());
        QVERIFY(!hint.intersects(list));
        QVERIFY(sidebar->rect().contains(hint));
    }

    void currentEntryScrollsIntoView_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 800;
        QTest::newRow("extended") << 1200;
    }
    void currentEntryScrollsIntoView()
    {
        QFETCH(int, width);
        ShellFixture f;
        f.start(QStringLiteral("/"), width);
        SidebarTile *settings = tileFor(*f.shell(), QStringLiteral("/settings"));
        QTRY_VERIFY(!inView(*f.shell(), settings));
        f.router->go(QStringLiteral("/settings"));
        QTRY_VERIFY(settings->isSelected());
        QTRY_VERIFY(inView(*f.shell(), settings));
        f.router->go(QStringLiteral("/"));
        QTRY_VERIFY(inView(*f.shell(), tileFor(*f.shell(), QStringLiteral("/"))));
    }

    void paletteDimsTheWindowWhileOpen()
    {
        ShellFixture f;
        f.start(QStringLiteral("/"), 1200);
        f.shell()->openPalette();
        QPointer<CommandPalette> palette = openPalette();
        QVERIFY(palette);
        QPointer<QWidget> scrim = palette->scrim();
        QVERIFY(scrim && scrim->isVisible());
        QCOMPARE(scrim->geometry(), f.window.rect());
        f.window.resize(1300, 760);
        QCOMPARE(scrim->geometry(), f.window.rect());
        palette->reject();
        QVERIFY(!scrim);
    }

    void paletteGoesToTheChosenPath()
    {
        ShellFixture f;
        f.start(QStringLiteral("/"), 1200);
        pressControl(f, Qt::Key_K);
        CommandPalette *palette = openPalette();
        QVERIFY(palette);
        QCOMPARE(palette->shownEntries().size(), 19);
        palette->searchField()->lineEdit()->insert(QStringLiteral("mat"));
        QTest::keyClick(palette->searchField()->lineEdit(), Qt::Key_Return);
        QCOMPARE(f.router->location(), QStringLiteral("/matches"));
    }

    void paletteFromTheSearchControlOffersAdministration()
    {
        ShellFixture f(Session::administrator);
        f.start(QStringLiteral("/"), 1200);
        QTRY_COMPARE(f.status(), SignInStatus::signedIn);
        QTest::mouseClick(f.shell()->sidebar()->search(), Qt::LeftButton);
        CommandPalette *palette = openPalette();
        QVERIFY(palette);
        QCOMPARE(palette->shownEntries().size(), 25);
        palette->reject();
        QCOMPARE(f.router->location(), QStringLiteral("/"));
    }

    void paletteClosedAfterTheShellWentGoesNowhere()
    {
        ShellFixture f;
        f.start(QStringLiteral("/"), 1200);
        QTRY_COMPARE(f.status(), SignInStatus::signedIn);
        f.shell()->openPalette();
        QPointer<CommandPalette> palette = openPalette();
        QVERIFY(palette);
        test::awaitTask(f.container.read(authNotifierProvider.notifier())->logout());
        QTRY_COMPARE(f.router->location(), QStringLiteral("/login"));
        QTRY_VERIFY(!f.shell());
        QVERIFY(palette);
        palette->searchField()->lineEdit()->insert(QStringLiteral("mat"));
        QTest::keyClick(palette->searchField()->lineEdit(), Qt::Key_Return);
        QCOMPARE(f.router->location(), QStringLiteral("/login"));
    }
};

KELZA_TEST_MAIN(TestAppShell)
#include "tst_app_shell.moc"
