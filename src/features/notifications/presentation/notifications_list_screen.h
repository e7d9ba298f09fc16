#pragma once

#include "features/notifications/data/models/app_notification.h"
#include "platform/screen/page.h"
#include "platform/ui/screen_action.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class QVBoxLayout;

namespace kelza {

class ProviderContainer;

namespace ui {
class Button;
template<typename Row>
class RecordList;
} // namespace ui

// The page of "/notifications": the cached notifications, unread ones first, narrowed to the
// unread ones on demand. A card expands to show the whole text (which marks the notification
// read), the link it leads to and the friendly-match proposal it carries. While the page is
// shown the cards keep their places (a notification read here stays where it was, also in the
// unread ones); the order is made again when the list is loaded again or the filter flips.
class NotificationsListScreen : public ui::Page
{
    Q_OBJECT

public:
    explicit NotificationsListScreen(ProviderContainer &container, QWidget *parent = nullptr);

    bool unreadOnly() const { return m_unreadOnly; }
    std::optional<qint64> expandedId() const { return m_expanded; }
    ui::RecordList<AppNotification> *list() const { return m_list; }

    // Unread before read, then the highest id first.
    static bool listedBefore(const AppNotification &a, const AppNotification &b);
    // How many of `notifications` are unread.
    static qsizetype unreadCount(const QList<AppNotification> &notifications);
    // The banner's text for `unread` unread notifications.
    static QString bannerText(qsizetype unread);
    // The page a notification's link leads to, if any.
    static std::optional<QString> routeFor(const QString &lien);
    // The icon of a notification shown without photo.
    static QString iconFor(const AppNotification &notification);
    // The text a card shows: the content, else the post's content, without markup.
    static QString textOf(const AppNotification &notification);
    // The title a card shows, without markup.
    static QString titleOf(const AppNotification &notification);

private:
    void reload();
    bool placedBefore(const AppNotification &a, const AppNotification &b) const;
    void place();
    void flipFilter();
    void toggle(const AppNotification &notification);
    void markAll();
    void renderBanner();
    QWidget *notificationCard(const AppNotification &notification);

    ProviderContainer &m_container;
    bool m_unreadOnly = false;
    std::optional<qint64> m_expanded;
    std::optional<qsizetype> m_bannerShown;
    // Where each notification stood when the list was last shown; none before a load. One that
    // came in since goes first.
    QHash<qint64, qsizetype> m_places;
    // The notifications shown unread since the list was loaded or the filter flipped.
    QSet<qint64> m_seenUnread;
    ui::Button *m_filterAction;
    QWidget *m_banner;
    QVBoxLayout *m_bannerSlot;
    ui::RecordList<AppNotification> *m_list;
    ui::ScreenAction m_markAll;
};

} // namespace kelza
