#include "features/notifications/presentation/notifications_list_screen.h"

#include "core/constants/app_theme.h"
#include "core/network/failure.h"
#include "features/notifications/application/notifications_providers.h"
#include "features/notifications/data/notifications_repository.h"
#include "features/notifications/presentation/widgets/notification_expanded_body.h"
#include "platform/media/network_image_loader.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/color_math.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/record_list.h"
#include "platform/ui/screen_action.h"
#include "platform/ui/snack_bar.h"
#include "shared/paths/activities_paths.h"
#include "shared/paths/competitions_paths.h"
#include "shared/paths/matches_paths.h"
#include "shared/paths/news_paths.h"
#include "shared/utils/html_text.h"
#include "shared/utils/social_utils.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/card_parts.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/surface_card.h"

#include <QHBoxLayout>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>

namespace kelza {

namespace {

constexpr int kNotificationSkeletonCount = 6;
constexpr int kNotificationSkeletonHeight = 84; // kit: allow the height of a collapsed card
constexpr int kNotificationsMaxWidth = 720; // kit: allow a reading column narrower than the page
constexpr int kNotificationLeadSize = 42; // kit: allow the avatar or icon tile of a card
constexpr int kCollapsedWordCount = 10;
constexpr int kUnreadTintAlpha = 20; // kit: allow the light green behind an unread card and the banner

ui::IconColor notificationGreen()
{
    return [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return t.status.success; };
}

ui::ColorRole unreadTint()
{
    return [](const ui::ThemeData &t) { return ui::withAlpha(t.status.success, kUnreadTintAlpha); };
}

ui::TextStylePicker notificationTitleStyle(int weight)
{
    return [weight](const ui::ThemeData &t) {
        return t.textTheme.titleSmall.withWeight(weight).withColor(t.colorScheme.onSurface);
    };
}

} // namespace

NotificationsListScreen::NotificationsListScreen(ProviderContainer &container, QWidget *parent)
    : ui::Page(container, parent)
    , m_container(container)
    , m_banner(new QWidget)
    , m_bannerSlot(new QVBoxLayout(m_banner))
    , m_list(new ui::RecordList<AppNotification>([](const AppNotification &n) { return n.id; }))
    , m_markAll(this,
                {.showError =
                     [this](const QString &message) {
                         if (!message.isEmpty())
                             ui::showSnack(this, message, true);
                     },
                 .showUnexpected = false})
{
    setTitle(QStringLiteral("Notifications"));
    setMaxWidth(kNotificationsMaxWidth);
    m_filterAction = ui::Button::icon(QStringLiteral("filter_alt_outlined"), QStringLiteral("Non lues"), this);
    m_filterAction->setObjectName(QStringLiteral("unreadFilterAction"));
    m_filterAction->setToolTip(QStringLiteral("Non lues"));
    connect(m_filterAction, &QPushButton::clicked, this, [this] { flipFilter(); });
    addAction(m_filterAction);
    auto *markAllAction = ui::Button::icon(QStringLiteral("done_all"), QStringLiteral("Tout marquer comme lu"), this);
    markAllAction->setObjectName(QStringLiteral("markAllAction"));
    markAllAction->setToolTip(QStringLiteral("Tout marquer comme lu"));
    connect(markAllAction, &QPushButton::clicked, this, [this] { markAll(); });
    addAction(markAllAction);

    m_bannerSlot->setContentsMargins(0, 0, 0, 0);
    m_banner->hide();

    m_list->setObjectName(QStringLiteral("notificationsList"));
    m_list->addHeader(m_banner, AppSpacing::md);
    m_list->setSkeleton(kNotificationSkeletonCount, kNotificationSkeletonHeight, AppSpacing::sm);
    m_list->setEmptyState(QStringLiteral("notifications_off"), QStringLiteral("Aucune notification"),
                          QStringLiteral("Vous êtes à jour."));
    m_list->showCards([this](const AppNotification &n) { return notificationCard(n); }, ui::singleColumn())
        ->setSpacing(AppSpacing::grid);
    m_list->setFilter(
        [this](const AppNotification &n) { return !m_unreadOnly || !n.isRead() || m_seenUnread.contains(n.id); });
    m_list->setSort([this](const AppNotification &a, const AppNotification &b) { return placedBefore(a, b); });
    connect(m_list, &ui::ListTemplate::shown, this, [this] {
        place();
        renderBanner();
    });
    addSection(m_list);
    setRefresh([this] { m_list->refresh(); });
    m_list->watch(container, notificationsListProvider);
    m_list->setRefresh([this] { reload(); });
}

void NotificationsListScreen::reload()
{
    m_container.invalidate(notificationsListProvider);
    // Loaded again, the list takes the order of its kind at once, whatever the answer: one
    // equal to the records shown is not shaped again.
    m_places.clear();
    m_seenUnread.clear();
    m_list->refilter();
}

bool NotificationsListScreen::placedBefore(const AppNotification &a, const AppNotification &b) const
{
    const auto aPlace = m_places.constFind(a.id);
    const auto bPlace = m_places.constFind(b.id);
    const bool aPlaced = aPlace != m_places.cend();
    const bool bPlaced = bPlace != m_places.cend();
    if (aPlaced && bPlaced)
        return *aPlace < *bPlace;
    if (aPlaced != bPlaced)
        return bPlaced;
    return listedBefore(a, b);
}

// Keeps the order just shown, the hidden notifications included, for the next records.
void NotificationsListScreen::place()
{
    if (!m_list->hasRecords()) {
        // The records that come after an error or a load are a new list.
        m_places.clear();
        m_seenUnread.clear();
        return;
    }
    // The records shown while the list loads again are the former ones.
    if (m_list->isRefreshing())
        return;
    QList<AppNotification> records = m_list->records();
    std::ranges::stable_sort(records,
                             [this](const AppNotification &a, const AppNotification &b) { return placedBefore(a, b); });
    m_places.clear();
    for (qsizetype place = 0; place < records.size(); ++place) {
        m_places.insert(records.at(place).id, place);
        if (!records.at(place).isRead())
            m_seenUnread.insert(records.at(place).id);
    }
}

bool NotificationsListScreen::listedBefore(const AppNotification &a, const AppNotification &b)
{
    if (a.isRead() != b.isRead())
        return !a.isRead();
    return a.id > b.id;
}

qsizetype NotificationsListScreen::unreadCount(const QList<AppNotification> &notifications)
{
    return std::ranges::count_if(notifications, [](const AppNotification &n) { return !n.isRead(); });
}

QString NotificationsListScreen::bannerText(qsizetype unread)
{
    if (unread == 0)
        return QStringLiteral("Toutes vos notifications sont lues");
    return QString::number(unread) + QStringLiteral(" notification(s) non lue(s)");
}

std::optional<QString> NotificationsListScreen::routeFor(const QString &lien)
{
    static const QRegularExpression linkPattern(
        QStringLiteral("/(matchs?|actualites?|competitions?|activites?)/(\\d+)"));
    const QRegularExpressionMatch match = linkPattern.match(lien);
    if (!match.hasMatch())
        return std::nullopt;
    bool fits = false;
    const qint64 id = match.captured(2).toLongLong(&fits);
    // Digits beyond a 64-bit id name no record.
    if (!fits)
        return std::nullopt;
    const QString kind = match.captured(1);
    if (kind.startsWith(QStringLiteral("match")))
        return matches_paths::match(id);
    if (kind.startsWith(QStringLiteral("actualite")))
        return news_paths::post(id);
    if (kind.startsWith(QStringLiteral("competition")))
        return competitions_paths::competition(id);
    return activities_paths::activity(id);
}

QString NotificationsListScreen::iconFor(const AppNotification &notification)
{
    if (notification.idProposition)
        return QStringLiteral("sports_soccer");
    const QString kind = notification.categorie.value_or(notification.tables.value_or(QString())).toLower();
    if (kind == QStringLiteral("match") || kind == QStringLiteral("matchs"))
        return QStringLiteral("sports_soccer");
    if (kind == QStringLiteral("actualites") || kind == QStringLiteral("news"))
        return QStringLiteral("newspaper");
    if (kind == QStringLiteral("message") || kind == QStringLiteral("messages"))
        return QStringLiteral("chat_bubble");
    if (kind == QStringLiteral("activites") || kind == QStringLiteral("activite"))
        return QStringLiteral("event");
    return QStringLiteral("notifications");
}

QString NotificationsListScreen::textOf(const AppNotification &notification)
{
    return stripHtml(notification.contenu.value_or(notification.contenuPublication.value_or(QString())));
}

QString NotificationsListScreen::titleOf(const AppNotification &notification)
{
    return stripHtml(notification.titre);
}

void NotificationsListScreen::flipFilter()
{
    m_unreadOnly = !m_unreadOnly;
    m_places.clear();
    m_seenUnread.clear();
    m_filterAction->setIconName(m_unreadOnly ? QStringLiteral("filter_alt") : QStringLiteral("filter_alt_outlined"));
    const QString label = m_unreadOnly ? QStringLiteral("Toutes") : QStringLiteral("Non lues");
    m_filterAction->setToolTip(label);
    m_filterAction->setAccessibleName(label);
    m_list->setEmptyState(QStringLiteral("notifications_off"),
                          m_unreadOnly ? QStringLiteral("Aucune notification non lue")
                                       : QStringLiteral("Aucune notification"),
                          QStringLiteral("Vous êtes à jour."));
    m_list->refilter();
}

void NotificationsListScreen::toggle(const AppNotification &notification)
{
    QVector<qint64> touched{notification.id};
    if (m_expanded)
        touched.append(*m_expanded);
    m_expanded = m_expanded == notification.id ? std::nullopt : std::optional(notification.id);
    m_list->cards()->discard(touched);
    if (m_expanded != notification.id || notification.isRead())
        return;
    // A failure leaves the card unread and shows nothing: the error is only logged.
    auto markRead = [](std::shared_ptr<NotificationsRepository> repository, ProviderContainer &container,
                       qint64 id) -> QCoro::Task<> {
        co_await repository->markRead(id);
        container.invalidate(unreadNotificationsCountProvider);
    };
    ui::ScreenAction::detached(
        this, markRead(m_container.read(notificationsRepositoryProvider), m_container, notification.id));
}

void NotificationsListScreen::markAll()
{
    m_markAll.run(m_container.read(notificationsRepositoryProvider)->markAllRead(), [this] {
        m_container.invalidate(unreadNotificationsCountProvider);
        ui::showSnack(this, QStringLiteral("Toutes vos notifications ont été marquées comme lues"));
    });
}

void NotificationsListScreen::renderBanner()
{
    // The banner heads the cards: none over an empty panel.
    if (!m_list->hasRecords() || m_list->filteredCount() == 0) {
        m_banner->hide();
        m_bannerShown.reset();
        return;
    }
    const qsizetype unread = unreadCount(m_list->records());
    m_banner->show();
    if (m_bannerShown == unread)
        return;
    m_bannerShown = unread;
    clearLayout(m_bannerSlot);
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::sm);
    row->addWidget(new ui::GlyphIcon(QStringLiteral("notifications"), 22, notificationGreen(), inner));
    auto *text = new ui::Label(
        bannerText(unread), [](const ui::ThemeData &t) { return t.textTheme.bodyMedium.withWeight(600); }, inner);
    text->setObjectName(QStringLiteral("bannerText"));
    text->setWordWrap(true);
    row->addWidget(text, 1);
    if (unread > 0) {
        auto *button = new ui::Button(ui::Button::Kind::Text, QStringLiteral("Tout marquer comme lu"), inner);
        button->setObjectName(QStringLiteral("bannerMarkAll"));
        connect(button, &QPushButton::clicked, this, [this] { markAll(); });
        row->addWidget(button);
    }
    auto *card = new SurfaceCard(inner, QMargins(AppSpacing::md, AppSpacing::sm, AppSpacing::md, AppSpacing::sm));
    card->setTint(unreadTint());
    card->setObjectName(QStringLiteral("notificationsBanner"));
    m_bannerSlot->addWidget(card);
}

QWidget *NotificationsListScreen::notificationCard(const AppNotification &notification)
{
    const bool expanded = m_expanded == notification.id;
    const bool unread = !notification.isRead();
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setSpacing(AppSpacing::sm);
    if (notification.photo && !notification.photo->isEmpty()) {
        auto loader = m_container.read(networkImageLoaderProvider);
        top->addWidget(new AppAvatar(loader.get(), notification.photo, titleOf(notification), kNotificationLeadSize,
                                     true, {}, inner),
                       0, Qt::AlignTop);
    } else {
        auto *icon = new ui::GlyphIcon(iconFor(notification), 24, notificationGreen(), inner);
        icon->setObjectName(QStringLiteral("notificationIcon"));
        icon->setFixedSize(kNotificationLeadSize, kNotificationLeadSize);
        top->addWidget(icon, 0, Qt::AlignTop);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpacing::xxs);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(AppSpacing::xs);
    auto *title = new ElidedLabel(titleOf(notification), notificationTitleStyle(unread ? 800 : 600), inner);
    title->setObjectName(QStringLiteral("notificationTitle"));
    titleRow->addWidget(title, 1);
    if (unread) {
        auto *dot = new ui::GlyphIcon(QStringLiteral("circle"), 9, notificationGreen(), inner);
        dot->setObjectName(QStringLiteral("unreadDot"));
        titleRow->addWidget(dot);
    }
    texts->addLayout(titleRow);
    const QString text = textOf(notification);
    auto *body = new ui::Label(
        expanded ? text : truncateWords(text, kCollapsedWordCount),
        [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; }, inner);
    body->setObjectName(QStringLiteral("notificationText"));
    body->setWordWrap(true);
    texts->addWidget(body);
    auto *when = new ui::Label(
        social_utils::timeAgo(notification.createdAt.value_or(QString())),
        // The secondary text colour: the muted one is too faint on the unread tint.
        [](const ui::ThemeData &t) { return t.textTheme.bodySmall.withColor(t.colorScheme.onSurfaceVariant); }, inner);
    texts->addWidget(when);
    top->addLayout(texts, 1);
    top->addWidget(new ui::GlyphIcon(
                       expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"), 24,
                       [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return t.textTheme.bodySmall.color; },
                       inner),
                   0, Qt::AlignTop);
    column->addLayout(top);

    if (expanded)
        column->addWidget(new NotificationExpandedBody(
            m_container, notification, &NotificationsListScreen::routeFor,
            [this](const QString &path) { Navigation(m_container).open(path); }, inner));

    auto *card =
        new SurfaceCard(inner, QMargins(AppSpacing::form, AppSpacing::form, AppSpacing::form, AppSpacing::form),
                        [this, notification] { toggle(notification); });
    if (unread)
        card->setTint(unreadTint());
    card->setObjectName(QStringLiteral("notificationCard"));
    card->setProperty("notificationId", notification.id);
    card->setProperty("expanded", expanded);
    return card;
}

} // namespace kelza
