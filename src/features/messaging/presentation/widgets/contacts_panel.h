#pragma once

#include "features/messaging/data/models/conversation.h"
#include "features/messaging/data/models/message_participant.h"
#include "features/messaging/data/models/message_thread.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace kelza {

class ContactTile;
class ProviderContainer;

namespace media {
class NetworkImageLoader;
}

namespace ui {
class SearchField;
class TabBar;
class TabViews;
template<typename Row>
class RecordList;
} // namespace ui

// The left side of the messaging home: a search over both lists (trimmed, lower-cased, in
// memory at every change), the tabs "Messages privés" and "Groupes" each with the red sum of
// its unread messages, and the two lists. A row pressed is reported; the selected row (at most
// one of a person and a group) is tinted. Retrying a list, F5 and the refresh action run
// `refresh`, which reloads both lists.
class ContactsPanel : public QWidget
{
    Q_OBJECT

public:
    ContactsPanel(ProviderContainer &container, std::function<void()> refresh, QWidget *parent = nullptr);
    ~ContactsPanel() override;

    // Tints the row of this person or this group (at most one is set).
    void setSelection(std::optional<qint64> userId, std::optional<qint64> groupId);
    // The search applied: the field's text trimmed and lower-cased.
    QString query() const { return m_query; }

    ui::SearchField *searchField() const { return m_search; }
    ui::TabBar *tabs() const { return m_tabs; }
    ui::TabViews *views() const { return m_views; }
    ui::RecordList<MessageThread> *threads() const { return m_threads; }
    ui::RecordList<Conversation> *groups() const { return m_groups; }

Q_SIGNALS:
    void userOpened(const kelza::MessageParticipant &user);
    void groupOpened(qint64 id);
    void directoryRequested();
    // The selection changed (tiles follow it).
    void selectionChanged();

private:
    void setQuery(const QString &text);
    QWidget *threadsTab();
    QWidget *groupsTab();
    ContactTile *threadTile(const MessageThread &thread);
    ContactTile *groupTile(const Conversation &group);
    // Keeps a tile tinted while it is the selection.
    void followSelection(ContactTile *tile, std::function<bool()> isSelected);
    void updateCounts();

    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    std::function<void()> m_refresh;
    QString m_query;
    std::optional<qint64> m_selectedUser;
    std::optional<qint64> m_selectedGroup;
    ui::SearchField *m_search;
    ui::TabBar *m_tabs;
    ui::TabViews *m_views;
    ui::RecordList<MessageThread> *m_threads = nullptr;
    ui::RecordList<Conversation> *m_groups = nullptr;
    ProviderSubscription<AsyncValue<QList<MessageThread>>> m_threadCount;
    ProviderSubscription<AsyncValue<QList<Conversation>>> m_groupCount;
};

} // namespace kelza
