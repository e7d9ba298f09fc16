#pragma once

#include "core/sync/sync_status.h"
#include "features/auth/application/auth_state.h"
#include "features/home/data/models/nav_model.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

class QShortcut;

namespace kelza {

class AppDatabase;
class Clock;
class OutboxWatch;
class ProviderContainer;
class Sidebar;
class SyncBanner;
class SyncRetrySchedule;

namespace ui {
class NavigationBar;
}

// The frame around every page of the signed-in application: from 700 wide a sidebar
// (extended from 1000) with keyboard shortcuts and the command palette, below 700 a
// bottom navigation bar on the five bar pages only; a banner while the sync service is
// busy, offline or failed; the unread notifications as badges. Below 700, a page off the bar
// that has no page to close goes back up to its bar page or the more menu (upLocation), and
// Control+K opens the palette at every width. Once it is shown and the
// user is signed in, it reads the unread count and starts one sync; a run that ends in
// error or offline is retried while the shell lives, and a click on the banner runs
// one at once.
//
// The router's shell route builds it around the shell navigator's view (`child`) and
// tells it each new location with setLocation().
class AppShell : public QWidget
{
    Q_OBJECT

public:
    static constexpr int sidebarMinWidth = 700;
    static constexpr int extendedMinWidth = 1000;
    // What the shell says when a write made offline is queued, whichever page made it, and once
    // the queue has been sent.
    static inline const QString queuedNotice = QStringLiteral("Enregistré hors ligne : envoyé au retour du réseau.");
    static inline const QString sentNotice = QStringLiteral("Modifications hors ligne envoyées au serveur.");

    AppShell(ProviderContainer &container, const QString &location, QWidget *child, QWidget *parent = nullptr);

    // The path of the current location, without query string.
    void setLocation(const QString &location);
    const QString &location() const { return m_location; }

    // Goes to `path`, replacing the current location; nothing when it is the location.
    void go(const QString &path);
    // Shows the command palette over the window and goes to the path it closes with.
    void openPalette();
    // Where going back leads from a page that has none to close, or an empty text: below
    // the sidebar's width, off the bar's pages, the bar page the location belongs to, or else
    // the more menu. The shell route gives it to the router as its way up.
    QString upLocation() const;

    Sidebar *sidebar() const { return m_sidebar; }
    ui::NavigationBar *bottomBar() const { return m_bottomBar; }
    SyncBanner *banner() const { return m_banner; }
    SyncRetrySchedule *retrySchedule() const { return m_retry; }
    QList<QShortcut *> shortcuts() const { return m_shortcuts; }

    QSize minimumSizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QShortcut *addShortcut(const QKeySequence &keys, std::function<void()> action);
    void rebuild();
    void startWhenSignedIn();
    void startSync();
    void retrySync();
    void noteServerReturn(SyncStatus status);

    ProviderContainer &m_container;
    QString m_location;
    ProviderSubscription<AuthStatePtr> m_auth;
    ProviderSubscription<AsyncValue<int>> m_unread;
    ProviderSubscription<AsyncValue<SyncStatus>> m_syncStatus;
    bool m_serverUnreachable = false;
    QList<NavGroup> m_groups;
    // The entry the location belongs to, as last shown: a page opened from it may stay under it.
    std::optional<NavItem> m_active;
    Sidebar *m_sidebar;
    SyncBanner *m_banner;
    ui::NavigationBar *m_bottomBar;
    QList<QShortcut *> m_shortcuts;
    QList<QShortcut *> m_barShortcuts; // Control+1 to Control+4: with the sidebar only
    std::shared_ptr<const Clock> m_clock;
    SyncRetrySchedule *m_retry;
    std::shared_ptr<AppDatabase> m_database;
    OutboxWatch *m_outbox;
    bool m_syncStarted = false;
    bool m_sized = false; // from the first resize on
};

} // namespace kelza
