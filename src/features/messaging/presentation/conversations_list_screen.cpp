#include "features/messaging/presentation/conversations_list_screen.h"

#include "core/constants/app_theme.h"
#include "features/messaging/application/messaging_providers.h"
#include "features/messaging/presentation/chat_pane.h"
#include "features/messaging/presentation/widgets/contacts_panel.h"
#include "features/messaging/presentation/widgets/user_picker_sheet.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/screen_action.h"
#include "platform/ui/two_panes.h"
#include "shared/paths/messaging_paths.h"
#include "shared/widgets/empty_state.h"

#include <QPointer>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kContactsWidth = 360; // kit: allow the contacts column has this width

// Opens a conversation on its own page; once it closes, both lists reload while the page is there.
QCoro::Task<> openThenRefresh(QPointer<ConversationsListScreen> screen, ProviderContainer *container, QString location,
                              std::any extra)
{
    co_await Navigation(*container).push(std::move(location), std::move(extra));
    if (screen)
        screen->refresh();
}

} // namespace

ConversationsListScreen::ConversationsListScreen(ProviderContainer &container, QWidget *parent)
    : ui::Page(container, parent)
    , m_container(container)
    , m_contacts(new ContactsPanel(container, [this] { refresh(); }))
    , m_rightSlot(new QWidget)
    , m_panes(new ui::TwoPanes(
          m_contacts, m_rightSlot,
          {.primaryWidth = kContactsWidth, .divider = true, .narrow = ui::TwoPanes::Narrow::PrimaryOnly}))
    , m_directory(ui::Button::icon(QStringLiteral("explore"), QStringLiteral("Groupes de discussion")))
    , m_createGroup(ui::Button::icon(QStringLiteral("group_add"), QStringLiteral("Créer un groupe")))
    , m_newMessage(new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Nouveau message")))
{
    setTitle(QStringLiteral("Messagerie"));
    m_directory->setObjectName(QStringLiteral("directoryAction"));
    m_directory->setToolTip(QStringLiteral("Groupes de discussion"));
    connect(m_directory, &QPushButton::clicked, this,
            [this] { Navigation(m_container).open(messaging_paths::directory()); });
    addAction(m_directory);
    m_createGroup->setObjectName(QStringLiteral("createGroupAction"));
    m_createGroup->setToolTip(QStringLiteral("Créer un groupe"));
    connect(m_createGroup, &QPushButton::clicked, this,
            [this] { Navigation(m_container).open(messaging_paths::createGroup()); });
    addAction(m_createGroup);
    m_newMessage->setObjectName(QStringLiteral("newMessage"));
    m_newMessage->setIconName(QStringLiteral("edit"));
    connect(m_newMessage, &QPushButton::clicked, this, &ConversationsListScreen::newChat);
    setRefresh([this] { refresh(); });

    // The panes take the whole page: the width they decide on is the one the page gets.
    setBodyMargins({});
    setMaxWidth(QWIDGETSIZE_MAX);
    setScrolls(false);
    m_contacts->setContentsMargins(AppSpacing::md, AppSpacing::xs, AppSpacing::md, 0);
    m_rightSlot->setObjectName(QStringLiteral("rightSlot"));
    auto *slotLayout = new QVBoxLayout(m_rightSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    m_panes->setObjectName(QStringLiteral("messagingPanes"));
    addFillingSection(m_panes);
    // Over the list's corner: beside an open conversation it leaves the message field free.
    setFloatingAction(m_newMessage, m_contacts);

    connect(m_contacts, &ContactsPanel::userOpened, this, &ConversationsListScreen::openUser);
    connect(m_contacts, &ContactsPanel::groupOpened, this, &ConversationsListScreen::openGroup);
    connect(m_contacts, &ContactsPanel::directoryRequested, this,
            [this] { Navigation(m_container).open(messaging_paths::directory()); });
    connect(m_panes, &ui::TwoPanes::wideChanged, this, &ConversationsListScreen::showSelection);
    showSelection();
}

QString ConversationsListScreen::selectionKey() const
{
    if (m_selectedUserId)
        return QStringLiteral("u%1").arg(*m_selectedUserId);
    if (m_selectedGroupId)
        return QStringLiteral("g%1").arg(*m_selectedGroupId);
    return {};
}

void ConversationsListScreen::refresh()
{
    m_container.invalidate(messageThreadsProvider);
    m_container.invalidate(myConversationsProvider);
}

void ConversationsListScreen::newChat()
{
    QPointer<ConversationsListScreen> screen(this);
    UserPickerSheet::choose(this, m_container, [screen](const MessageParticipant &user) {
        if (screen)
            screen->openUser(user);
    });
}

void ConversationsListScreen::openUser(const MessageParticipant &user)
{
    if (!m_panes->isWide()) {
        ui::ScreenAction::detached(
            this, openThenRefresh(this, &m_container, messaging_paths::privateChat(user.id), std::any(user)));
        return;
    }
    m_selectedUserId = user.id;
    m_selectedGroupId.reset();
    m_selectedUser = user;
    showSelection();
}

void ConversationsListScreen::openGroup(qint64 id)
{
    if (!m_panes->isWide()) {
        ui::ScreenAction::detached(this, openThenRefresh(this, &m_container, messaging_paths::group(id), {}));
        return;
    }
    m_selectedGroupId = id;
    m_selectedUserId.reset();
    showSelection();
}

void ConversationsListScreen::showSelection()
{
    m_contacts->setSelection(m_selectedUserId, m_selectedGroupId);
    const QString key = selectionKey();
    if (m_panes->isWide() && m_rightPane && key == m_rightKey)
        return;
    delete m_rightPane;
    m_rightPane = nullptr;
    m_rightKey = key;
    if (!m_panes->isWide())
        return;
    if (key.isEmpty()) {
        m_rightPane = new ui::EmptyState( // kit: allow the invitation to choose, not a list's state
            QStringLiteral("forum"), QStringLiteral("Sélectionnez une conversation"),
            QStringLiteral("Choisissez un contact ou un groupe dans la liste."));
    } else if (m_selectedUserId) {
        m_rightPane = new ChatPane(m_container, m_selectedUserId, std::nullopt, m_selectedUser, true);
    } else {
        m_rightPane = new ChatPane(m_container, std::nullopt, m_selectedGroupId, std::nullopt, true);
    }
    m_rightPane->setProperty("paneKey", key);
    m_rightSlot->layout()->addWidget(m_rightPane);
}

} // namespace kelza
