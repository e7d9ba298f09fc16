#include "features/home/presentation/app_shell.h"

#include "core/database/app_database.h"
#include "core/database/app_database_provider.h"
#include "core/sync/outbox_watch.h"
#include "core/sync/sync_providers.h"
#include "core/sync/sync_retry_schedule.h"
#include "core/sync/sync_service.h"
#include "features/auth/application/auth_providers.h"
#include "features/home/presentation/widgets/command_palette.h"
#include "features/home/presentation/widgets/sidebar.h"
#include "features/home/presentation/widgets/sync_banner.h"
#include "features/home/presentation/widgets/user_footer.h"
#include "features/notifications/application/notifications_providers.h"
#include "platform/media/network_image_loader.h"
#include "platform/routing/navigation.h"
#include "platform/system/clock_provider.h"
#include "platform/ui/navigation_item.h"
#include "platform/ui/screen_action.h"
#include "platform/ui/server_returns.h"
#include "platform/ui/snack_bar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int plusIndex = 4; // "Plus" in the bottom bar

int bottomBarIndex(const QString &location)
{
    const QList<NavItem> &items = bottomNavItems();
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].path == location)
            return i;
    }
    return -1;
}

QCoro::Task<> syncOnce(std::shared_ptr<SyncService> service)
{
    co_await service->syncNow();
}

QCoro::Task<> signOutFromShell(std::shared_ptr<AuthNotifier> notifier)
{
    co_await notifier->logout();
}

} // namespace

AppShell::AppShell(ProviderContainer &container, const QString &location, QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_location(location)
    , m_sidebar(new Sidebar)
    , m_banner(new SyncBanner)
    , m_bottomBar(new ui::NavigationBar(ui::NavigationItem::Place::Bar))
    , m_clock(container.read(clockProvider))
    , m_retry(new SyncRetrySchedule(
          container.read(syncRetrySleeperProvider), [this] { retrySync(); }, m_clock.get(), this))
    , m_database(container.read(appDatabaseProvider))
    , m_outbox(new OutboxWatch(*m_database, this))
{
    setFocusPolicy(Qt::StrongFocus);
    for (const NavItem &item : bottomNavItems())
        m_bottomBar->addItem(item.icon, item.selectedIcon, item.label);

    auto *content = new QVBoxLayout;
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    content->addWidget(m_banner);
    content->addWidget(child, 1);
    content->addWidget(m_bottomBar);
    auto *frame = new QHBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->addWidget(m_sidebar);
    frame->addLayout(content, 1);
    // Neither bar until the width is known (see rebuild()): a layout skips hidden widgets.
    m_sidebar->hide();
    m_bottomBar->hide();

    m_sidebar->footer()->setImageLoader(container.read(networkImageLoaderProvider).get());
    connect(m_banner, &SyncBanner::clicked, m_retry, &SyncRetrySchedule::runNow);
    connect(m_retry, &SyncRetrySchedule::changed, this, &AppShell::rebuild);
    // One rule for every page that saves: a write queued offline says so, and so does its sending.
    connect(m_outbox, &OutboxWatch::writesWaitingChanged, m_retry, &SyncRetrySchedule::setWritesWaiting);
    connect(m_outbox, &OutboxWatch::queued, this, [this] { ui::showSnack(this, queuedNotice); });
    connect(container.read(syncServiceProvider).get(), &SyncService::writesDelivered, this,
            [this] { ui::showSnack(this, sentNotice); });
    connect(m_sidebar, &Sidebar::navigate, this, &AppShell::go);
    connect(m_sidebar, &Sidebar::openPalette, this, &AppShell::openPalette);
    connect(m_sidebar->footer(), &UserFooter::logoutRequested, this, [this] {
        ui::ScreenAction::detached(this, signOutFromShell(m_container.read(authNotifierProvider.notifier())));
    });
    connect(m_bottomBar, &ui::NavigationBar::itemChosen, this,
            [this](int index) { go(bottomNavItems().at(index).path); });

    // The palette at every width: below the sidebar's width it is the one way to every entry
    // from the keyboard. The entries of the bar only from the sidebar's width.
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), [this] { openPalette(); });
    const Qt::Key digits[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4};
    for (int i = 0; i < 4; ++i) {
        const QString path = bottomNavItems().at(i).path;
        m_barShortcuts.append(addShortcut(QKeySequence(Qt::CTRL | digits[i]), [this, path] { go(path); }));
    }

    m_auth = container.listen(this, authNotifierProvider, [this](const AuthStatePtr &) {
        startWhenSignedIn();
        rebuild();
    });
    m_syncStatus = container.listen(this, syncStatusProvider, [this](const AsyncValue<SyncStatus> &status) {
        if (m_syncStarted && status.hasValue()) {
            m_retry->statusChanged(status.value(), m_container.read(syncServiceProvider)->pullsRetryAt());
            noteServerReturn(status.value());
        }
        rebuild();
    });
    rebuild();
}

void AppShell::setLocation(const QString &location)
{
    m_location = location;
    rebuild();
}

void AppShell::go(const QString &path)
{
    if (path == m_location)
        return;
    Navigation(m_container).go(path);
}

void AppShell::openPalette()
{
    QWidget *host = window();
    auto *palette = new CommandPalette(m_groups, host);
    palette->setAttribute(Qt::WA_DeleteOnClose);
    palette->placeOver(*host);
    // Connected to the shell: a palette that closes after the shell is gone goes nowhere.
    connect(palette, &QDialog::finished, this, [this, palette] {
        if (const std::optional<QString> path = palette->chosenPath())
            go(*path);
    });
    palette->open();
}

void AppShell::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!hasFocus() && !isAncestorOf(QApplication::focusWidget()))
        setFocus(Qt::OtherFocusReason);
    startWhenSignedIn();
}

// Below its breakpoint the sidebar hides, and above it the page has room beside it: the shell
// never needs more width than its page, and a window shrunk in one step is not held back.
QSize AppShell::minimumSizeHint() const
{
    QSize size = QWidget::minimumSizeHint();
    if (!m_sidebar->isHidden())
        size.rwidth() = qMax(0, size.width() - m_sidebar->minimumWidth());
    return size;
}

void AppShell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_sized = true;
    rebuild();
}

QString AppShell::upLocation() const
{
    if (width() >= sidebarMinWidth || bottomBarIndex(m_location) >= 0)
        return {};
    // The bar page the location belongs to, else the more menu, which lists every other entry.
    const std::optional<NavItem> entry = activeNavItem(m_groups, m_location);
    if (entry && bottomBarIndex(entry->path) >= 0)
        return entry->path;
    return bottomNavItems().at(plusIndex).path;
}

QShortcut *AppShell::addShortcut(const QKeySequence &keys, std::function<void()> action)
{
    auto *shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, std::move(action));
    m_shortcuts.append(shortcut);
    return shortcut;
}

void AppShell::rebuild()
{
    const AuthStatePtr auth = m_auth.read();
    const AppUser *user = signedInUser(auth);
    const AsyncValue<int> unreadValue = m_unread.isActive() ? m_unread.read() : AsyncValue<int>();
    const int unread = unreadValue.hasValue() ? unreadValue.value() : 0;
    const AsyncValue<SyncStatus> status = m_syncStatus.read();
    m_groups = buildNavGroups(isAdministrator(auth));
    m_active = activeNavItem(m_groups, m_location, m_active);

    const SyncStatus syncStatus = status.hasValue() ? status.value() : SyncStatus::idle;
    m_banner->setStatus(syncStatus,
                        syncStatus == SyncStatus::error ? m_container.read(syncServiceProvider)->failureReason()
                                                        : QString(),
                        m_retry->nextRunAt());

    // Which bar shows depends on the width, known from the first resize (which comes before
    // the shell is first shown): showing one for the default size first would measure and lay
    // it out for nothing when the shell comes up on the other side of the threshold.
    if (!m_sized)
        return;
    const bool wide = width() >= sidebarMinWidth;
    for (QShortcut *shortcut : std::as_const(m_barShortcuts))
        shortcut->setEnabled(wide);
    m_sidebar->setVisible(wide);
    if (wide) {
        m_sidebar->setGroups(m_groups);
        m_sidebar->setActiveItem(m_active);
        m_sidebar->setExtended(width() >= extendedMinWidth);
        m_sidebar->setUnreadCount(unread);
        m_sidebar->footer()->setUser(user ? user->fullName() : QString(), user ? user->email : QString(),
                                     user ? user->avatar : std::nullopt);
    }

    const int barIndex = wide ? -1 : bottomBarIndex(m_location);
    m_bottomBar->setVisible(barIndex >= 0);
    if (barIndex >= 0) {
        m_bottomBar->setCurrentIndex(barIndex);
        m_bottomBar->item(plusIndex)->setBadgeCount(barIndex == plusIndex ? 0 : unread);
    }
}

// Nothing reaches the server before the sign-in is known: a shell shown while it is
// still unknown waits for it.
void AppShell::startWhenSignedIn()
{
    if (m_syncStarted || !isVisible() || !signedInUser(m_auth.read()))
        return;
    m_syncStarted = true;
    // Read before the first sync starts: building it registers the notifications with it.
    m_unread =
        m_container.listen(this, unreadNotificationsCountProvider, [this](const AsyncValue<int> &) { rebuild(); });
    // Queued behind the events of the first frame.
    QTimer::singleShot(0, this, &AppShell::startSync);
}

// A sync that ends well after one that could not reach the server: what failed meanwhile
// loads again.
void AppShell::noteServerReturn(SyncStatus status)
{
    if (status == SyncStatus::offline || status == SyncStatus::error) {
        m_serverUnreachable = true;
    } else if (status == SyncStatus::idle && m_serverUnreachable) {
        m_serverUnreachable = false;
        m_container.read(ui::serverReturnsProvider.notifier())->update([](int returns) { return returns + 1; });
    }
}

// A retry (its wait over, or the banner clicked) pulls the resources that failed too,
// whatever their own schedule: the wait was theirs, or the user asks.
void AppShell::retrySync()
{
    m_container.read(syncServiceProvider)->makeFailedPullsDue();
    startSync();
}

void AppShell::startSync()
{
    ui::ScreenAction::detached(this, syncOnce(m_container.read(syncServiceProvider)));
}

} // namespace kelza
