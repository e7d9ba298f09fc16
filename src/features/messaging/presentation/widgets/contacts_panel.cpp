#include "features/messaging/presentation/widgets/contacts_panel.h"

#include "core/constants/app_theme.h"
#include "features/messaging/application/contact_rows.h"
#include "features/messaging/application/messaging_providers.h"
#include "features/messaging/presentation/widgets/contact_tile.h"
#include "platform/media/network_image_loader.h"
#include "platform/ui/button.h"
#include "platform/ui/card_view.h"
#include "platform/ui/record_list.h"
#include "platform/ui/search_field.h"
#include "platform/ui/see_through_scroll.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/tab_views.h"
#include "shared/utils/social_utils.h"

#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kContactSkeletonCount = 6;
constexpr int kContactSkeletonHeight = 68; // kit: allow the height of a contact row

// The unread sum of a list the provider holds; 0 while it loads for the first time or failed.
template<typename Row>
int unreadCountOf(const AsyncValue<QList<Row>> &state)
{
    if (state.hasError() || !state.hasValue())
        return 0;
    return int(contact_rows::unreadTotal(state.value()));
}

QWidget *tabPage(QWidget *list)
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(ui::seeThroughScroll(list));
    return page;
}

} // namespace

ContactsPanel::ContactsPanel(ProviderContainer &container, std::function<void()> refresh, QWidget *parent)
    : QWidget(parent)
    , m_imageLoader(container.read(networkImageLoaderProvider))
    , m_refresh(std::move(refresh))
    , m_search(new ui::SearchField({.mode = ui::SearchField::Mode::Live, .hint = QStringLiteral("Rechercher...")}))
    , m_tabs(new ui::TabBar)
    , m_views(new ui::TabViews(2))
{
    setObjectName(QStringLiteral("contactsPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::xs);
    m_search->setObjectName(QStringLiteral("contactSearch"));
    connect(m_search, &ui::SearchField::searched, this, &ContactsPanel::setQuery);
    column->addWidget(m_search);

    m_tabs->setObjectName(QStringLiteral("contactTabs"));
    m_tabs->addTab(QStringLiteral("Messages privés"));
    m_tabs->addTab(QStringLiteral("Groupes"));
    m_views->setView(0, threadsTab());
    m_views->setView(1, groupsTab());
    connect(m_tabs, &QTabBar::currentChanged, m_views, &ui::TabViews::select);
    column->addWidget(m_tabs);
    column->addWidget(m_views, 1);

    m_threads->watch(container, messageThreadsProvider);
    m_threads->setRefresh(m_refresh);
    m_groups->watch(container, myConversationsProvider);
    m_groups->setRefresh(m_refresh);
    m_threadCount = container.listen(this, messageThreadsProvider,
                                     [this](const AsyncValue<QList<MessageThread>> &) { updateCounts(); });
    m_groupCount = container.listen(this, myConversationsProvider,
                                    [this](const AsyncValue<QList<Conversation>> &) { updateCounts(); });
    updateCounts();
}

ContactsPanel::~ContactsPanel() = default;

void ContactsPanel::setSelection(std::optional<qint64> userId, std::optional<qint64> groupId)
{
    m_selectedUser = userId;
    m_selectedGroup = userId ? std::nullopt : groupId;
    Q_EMIT selectionChanged();
}

void ContactsPanel::setQuery(const QString &text)
{
    m_query = contact_rows::normalizedQuery(text);
    m_threads->refilter();
    m_groups->refilter();
}

QWidget *ContactsPanel::threadsTab()
{
    m_threads = new ui::RecordList<MessageThread>([](const MessageThread &thread) { return thread.user.id; });
    m_threads->setObjectName(QStringLiteral("threadList"));
    m_threads->setSkeleton(kContactSkeletonCount, kContactSkeletonHeight, AppSpacing::sm);
    m_threads->setEmptyState(QStringLiteral("forum"), QStringLiteral("Aucune conversation"),
                             QStringLiteral("Démarrez une discussion avec le bouton « Nouveau message »."));
    ui::CardView *rows =
        m_threads->showCards([this](const MessageThread &thread) { return threadTile(thread); }, ui::singleColumn());
    rows->setSpacing(AppSpacing::xxs);
    m_threads->setFilter([this](const MessageThread &thread) { return contact_rows::threadMatches(thread, m_query); });
    return tabPage(m_threads);
}

QWidget *ContactsPanel::groupsTab()
{
    m_groups = new ui::RecordList<Conversation>([](const Conversation &group) { return group.id; });
    m_groups->setObjectName(QStringLiteral("groupList"));
    m_groups->setSkeleton(kContactSkeletonCount, kContactSkeletonHeight, AppSpacing::sm);
    auto *browse = new ui::Button(ui::Button::Kind::Outlined, QStringLiteral("Parcourir les groupes"));
    browse->setObjectName(QStringLiteral("browseGroups"));
    browse->setIconName(QStringLiteral("explore"));
    connect(browse, &QPushButton::clicked, this, &ContactsPanel::directoryRequested);
    m_groups->setEmptyState(QStringLiteral("groups"), QStringLiteral("Aucun groupe"),
                            QStringLiteral("Rejoignez ou créez un groupe de discussion."), browse);
    ui::CardView *rows =
        m_groups->showCards([this](const Conversation &group) { return groupTile(group); }, ui::singleColumn());
    rows->setSpacing(AppSpacing::xxs);
    m_groups->setFilter([this](const Conversation &group) { return contact_rows::groupMatches(group, m_query); });
    return tabPage(m_groups);
}

ContactTile *ContactsPanel::threadTile(const MessageThread &thread)
{
    const MessageParticipant &user = thread.user;
    auto *tile = new ContactTile(m_imageLoader.get(),
                                 {.avatar = user.avatar,
                                  .avatarName = user.fullName(),
                                  .title = user.fullName(),
                                  .subtitle = thread.lastMessage.message,
                                  .time = social_utils::timeAgo(thread.lastMessage.createdAt.value_or(QString())),
                                  .unread = thread.unreadCount});
    tile->setProperty("userId", user.id);
    connect(tile, &QAbstractButton::clicked, this, [this, user] { Q_EMIT userOpened(user); });
    followSelection(tile, [this, id = user.id] { return m_selectedUser == id; });
    return tile;
}

ContactTile *ContactsPanel::groupTile(const Conversation &group)
{
    const QString title = contact_rows::groupTitle(group);
    const QString time =
        group.lastMessage ? social_utils::timeAgo(group.lastMessage->createdAt.value_or(QString())) : QString();
    auto *tile = new ContactTile(m_imageLoader.get(),
                                 {.avatar = group.photo,
                                  .avatarName = title,
                                  .roundedAvatar = true,
                                  .title = title,
                                  .subtitle = contact_rows::groupSubtitle(group),
                                  .time = time,
                                  .unread = group.unreadCount});
    tile->setProperty("groupId", group.id);
    connect(tile, &QAbstractButton::clicked, this, [this, id = group.id] { Q_EMIT groupOpened(id); });
    followSelection(tile, [this, id = group.id] { return m_selectedGroup == id; });
    return tile;
}

void ContactsPanel::followSelection(ContactTile *tile, std::function<bool()> isSelected)
{
    tile->setSelected(isSelected(), false);
    connect(this, &ContactsPanel::selectionChanged, tile,
            [tile, isSelected = std::move(isSelected)] { tile->setSelected(isSelected()); });
}

void ContactsPanel::updateCounts()
{
    m_tabs->setTabCount(0, unreadCountOf(m_threadCount.read()));
    m_tabs->setTabCount(1, unreadCountOf(m_groupCount.read()));
}

} // namespace kelza
