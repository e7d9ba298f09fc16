#include "features/messaging/presentation/chat_pane.h"

#include "core/constants/app_theme.h"
#include "features/auth/application/auth_providers.h"
#include "features/messaging/application/messaging_providers.h"
#include "features/messaging/data/messages_repository.h"
#include "features/messaging/presentation/widgets/chat_bubble_row.h"
#include "features/messaging/presentation/widgets/chat_composer.h"
#include "features/messaging/presentation/widgets/chat_header.h"
#include "features/messaging/presentation/widgets/message_details_sheet.h"
#include "platform/async/ticker.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/navigation.h"
#include "platform/system/sleeper_provider.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/press_and_hold.h"
#include "platform/ui/record_list.h"
#include "platform/ui/see_through_scroll.h"
#include "platform/ui/snack_bar.h"
#include "shared/paths/messaging_paths.h"
#include "shared/utils/social_utils.h"
#include "shared/widgets/pill_text.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace kelza {

namespace {

constexpr int kChatSkeletonCount = 4;
constexpr int kChatSkeletonHeight = 56; // kit: allow the height of a message being loaded
constexpr double kChatBubbleWindowShare = 0.72;
constexpr int kChatBubbleMinWidth = 220; // kit: allow the narrowest a bubble's limit goes
constexpr int kChatBubbleMaxWidth = 520; // kit: allow the widest a bubble's limit goes

QCoro::Task<> markConversationRead(std::shared_ptr<MessagesRepository> repository, ProviderContainer *container,
                                   std::optional<qint64> userId, std::optional<qint64> conversationId)
{
    if (conversationId) {
        co_await repository->markGroupRead(*conversationId);
        container->invalidate(myConversationsProvider);
    } else if (userId) {
        co_await repository->markThreadRead(*userId);
        container->invalidate(messageThreadsProvider);
    }
}

// The centred grey pill that heads the messages of one local day ("2026-03-01").
QWidget *daySeparator(const QString &day)
{
    const QDate date = QDate::fromString(day, Qt::ISODate);
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("chatDaySeparator"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, AppSpacing::xs, 0, AppSpacing::xs);
    layout->addStretch();
    auto *pill = new PillText(
        dayLabel(QDateTime(date, QTime(12, 0))), ui::ColorRole([](const ui::ThemeData &t) { return t.divider.color; }),
        [](const ui::ThemeData &t) { return t.textTheme.labelSmall.withColor(t.textTheme.bodyMedium.color); },
        AppRadius::md);
    pill->layout()->setContentsMargins(AppSpacing::sm, AppSpacing::xxs, AppSpacing::sm, AppSpacing::xxs);
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    pill->setObjectName(QStringLiteral("chatDayLabel"));
    layout->addWidget(pill);
    layout->addStretch();
    return row;
}

} // namespace

ChatPane::ChatPane(ProviderContainer &container, std::optional<qint64> userId, std::optional<qint64> conversationId,
                   std::optional<MessageParticipant> participant, bool embedded, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_userId(userId)
    , m_conversationId(conversationId)
    , m_participant(std::move(participant))
    , m_embedded(embedded)
    , m_sleeper(container.read(sleeperProvider))
    , m_list(new ui::RecordList<ChatBubble>([](const ChatBubble &bubble) { return bubble.id; }))
    , m_composer(new ChatComposer)
    , m_send(this,
             {.setBusy = [this](bool busy) { m_composer->setSending(busy); },
              .showError =
                  [this](const QString &message) {
                      if (!message.isEmpty())
                          ui::showSnack(this, message, true);
                  }})
    , m_details(this, {.showError = [this](const QString &message) {
                    if (!message.isEmpty())
                        ui::showSnack(this, message, true);
                }})
{
    setObjectName(QStringLiteral("chatPane"));
    m_bubbleWidth = bubbleWidth();

    m_list->setObjectName(QStringLiteral("chatMessages"));
    m_list->setSkeleton(kChatSkeletonCount, kChatSkeletonHeight, AppSpacing::sm);
    m_list->setEmptyState(QStringLiteral("forum"), QStringLiteral("Aucun message"),
                          QStringLiteral("Écrivez votre premier message ci-dessous."));
    m_list->setKeepsErrorWhileReloading(true);
    m_list->showCards([this](const ChatBubble &bubble) { return bubbleRow(bubble); }, ui::singleColumn())
        ->setSpacing(AppSpacing::xs);
    m_list->setBottomAnchored(true);
    m_list->setSections([](const ChatBubble &bubble) { return bubble.day(); }, &daySeparator);
    connect(m_list, &ui::ListTemplate::shown, this, [this] { followCount(); });

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(AppSpacing::md, AppSpacing::md, AppSpacing::md, AppSpacing::md);
    column->addWidget(m_list);
    column->addStretch();
    QScrollArea *scroll = ui::seeThroughScroll(content);
    scroll->setObjectName(QStringLiteral("chatScroll"));

    connect(m_composer, &ChatComposer::sendRequested, this, [this] { send(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new QWidget); // the header's place, filled by watchSources()
    layout->addWidget(scroll, 1);
    layout->addWidget(m_composer);

    m_auth = container.listen(this, authNotifierProvider, [this](const AuthStatePtr &) { watchMessages(); });
    watchSources();
}

ChatPane::~ChatPane() = default;

void ChatPane::reconfigure(std::optional<qint64> userId, std::optional<qint64> conversationId,
                           std::optional<MessageParticipant> participant)
{
    const bool otherConversation = userId != m_userId || conversationId != m_conversationId;
    m_userId = userId;
    m_conversationId = conversationId;
    m_participant = std::move(participant);
    if (!otherConversation) {
        renderHeader();
        return;
    }
    m_lastCount = -1;
    watchSources();
    if (m_started)
        markRead();
}

qint64 ChatPane::currentUserId() const
{
    return kelza::currentUserId(m_auth.read());
}

// The header, the messages and what names the conversation, for the ids of the moment.
void ChatPane::watchSources()
{
    auto *header = new ChatHeader(m_container, m_embedded, isGroup());
    connect(header, &ChatHeader::refreshRequested, this, [this] { refresh(); });
    connect(header, &ChatHeader::groupInfoRequested, this, [this] {
        if (m_conversationId)
            Navigation(m_container).open(messaging_paths::groupDetails(*m_conversationId));
    });
    QWidget *old = m_header ? static_cast<QWidget *>(m_header) : layout()->itemAt(0)->widget();
    delete layout()->replaceWidget(old, header);
    delete old;
    m_header = header;

    m_thread.close();
    m_conversation.close();
    if (isGroup())
        m_conversation = m_container.listen(this, conversationDetailProvider(*m_conversationId),
                                            [this](const AsyncValue<Conversation> &) { renderHeader(); });
    else if (m_userId)
        m_thread = m_container.listen(this, privateThreadProvider(*m_userId),
                                      [this](const AsyncValue<QList<Message>> &) { renderHeader(); });
    watchMessages();
    renderHeader();
}

void ChatPane::watchMessages()
{
    const qint64 me = currentUserId();
    if (isGroup()) {
        m_list->watch(m_container, groupMessagesProvider(*m_conversationId), [me](const QList<GroupMessage> &messages) {
            QList<ChatBubble> bubbles;
            bubbles.reserve(messages.size());
            for (const GroupMessage &message : messages)
                bubbles.append(chatBubbleOf(message));
            return placedBubbles(std::move(bubbles), me, true);
        });
    } else if (m_userId) {
        m_list->watch(m_container, privateThreadProvider(*m_userId), [me](const QList<Message> &messages) {
            QList<ChatBubble> bubbles;
            bubbles.reserve(messages.size());
            for (const Message &message : messages)
                bubbles.append(chatBubbleOf(message));
            return placedBubbles(std::move(bubbles), me, false);
        });
    }
}

void ChatPane::renderHeader()
{
    if (isGroup()) {
        const AsyncValue<Conversation> detail = m_conversation.read();
        const Conversation *conversation = detail.valueOrNull();
        const QString title = conversation && conversation->sujet ? *conversation->sujet : QStringLiteral("Groupe");
        std::optional<QString> subtitle;
        if (conversation) {
            const qint64 count = conversation->usersCount.value_or(
                conversation->users ? qint64(conversation->users->size()) : qint64(0));
            subtitle = QString::number(count) + QStringLiteral(" participant(s)");
        }
        m_header->setContent(title, subtitle, conversation ? conversation->photo : std::nullopt);
        return;
    }
    const AsyncValue<QList<Message>> thread = m_thread.isActive() ? m_thread.read() : AsyncValue<QList<Message>>();
    const std::optional<MessageParticipant> other =
        otherParticipant(thread.hasValue() ? thread.value() : QList<Message>(), m_userId.value_or(0), m_participant);
    const QString name = other ? other->fullName() : QString();
    m_header->setContent(name.isEmpty() ? QStringLiteral("Utilisateur #") + QString::number(m_userId.value_or(0))
                                        : name,
                         QStringLiteral("Message privé"), other ? other->avatar : std::nullopt);
}

// The list goes to its newest message whenever the number of messages changed.
void ChatPane::followCount()
{
    if (m_list->face() != ui::ListTemplate::Face::Data)
        return;
    const qsizetype count = m_list->records().size();
    if (count == 0 || count == m_lastCount)
        return;
    m_lastCount = count;
    m_list->cards()->scrollToEnd(kScrollDuration);
}

void ChatPane::refresh()
{
    m_list->refresh();
}

void ChatPane::markRead()
{
    ui::ScreenAction::detached(
        this,
        markConversationRead(m_container.read(messagesRepositoryProvider), &m_container, m_userId, m_conversationId));
}

void ChatPane::send()
{
    const QString text = m_composer->text().trimmed();
    if (text.isEmpty() || m_send.isRunning() || !m_composer->field()->checkLength())
        return;
    const auto repository = m_container.read(messagesRepositoryProvider);
    if (isGroup())
        m_send.run(repository->sendGroupMessage(*m_conversationId, text), [this](const GroupMessage &) { sent(); });
    else if (m_userId)
        m_send.run(repository->send(text, *m_userId), [this](const Message &) { sent(); });
}

void ChatPane::sent()
{
    m_composer->setText(QString());
    refresh();
    m_container.invalidate(messageThreadsProvider);
    m_container.invalidate(myConversationsProvider);
}

void ChatPane::showDetails(qint64 messageId)
{
    if (isGroup() || m_details.isRunning())
        return;
    m_details.run(m_container.read(messagesRepositoryProvider)->byId(messageId),
                  [this](const Message &message) { ui::BottomSheet::open(this, messageDetailsSheet(message)); });
}

QWidget *ChatPane::bubbleRow(const ChatBubble &bubble)
{
    auto *row = new ChatBubbleRow(bubble, isGroup(), m_bubbleWidth, m_container.read(networkImageLoaderProvider).get());
    if (!isGroup())
        new ui::PressAndHold(row->bubble(), m_sleeper, [this, id = bubble.id] { showDetails(id); });
    return row;
}

int ChatPane::bubbleWidth() const
{
    return std::clamp(int(window()->width() * kChatBubbleWindowShare), kChatBubbleMinWidth, kChatBubbleMaxWidth);
}

void ChatPane::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    markRead();
    m_poll = std::make_unique<Ticker>(m_sleeper, kPollPeriod, [this] { refresh(); });
}

void ChatPane::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The bubbles' limit follows the window's width.
    const int width = bubbleWidth();
    if (width == m_bubbleWidth)
        return;
    m_bubbleWidth = width;
    m_list->rebuildCards();
}

} // namespace kelza
