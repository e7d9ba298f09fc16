#include "features/players/presentation/career_screen.h"

#include "features/auth/application/auth_providers.h"
#include "features/players/application/players_providers.h"
#include "features/players/presentation/signed_in_member.h"
#include "features/players/presentation/widgets/career_rows.h"
#include "features/players/presentation/widgets/career_steps.h"
#include "features/players/presentation/widgets/pending_part.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/error_message.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/color_math.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"
#include "shared/paths/matches_paths.h"
#include "shared/paths/players_paths.h"
#include "shared/paths/teams_paths.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/card_parts.h"
#include "shared/widgets/hero_header.h"
#include "shared/widgets/surface_card.h"

#include <QBoxLayout>
#include <QEvent>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kCareerGap = AppSpacing::md;
constexpr int kCareerHeaderPlaceholder = 96; // kit: allow the height of the header's placeholder
constexpr int kCareerCardPlaceholder = 120; // kit: allow the height of a card's placeholder
constexpr int kCareerAvatarSize = AppAvatarSize::header;
constexpr int kAvatarBorderAlpha = 120;
constexpr int kCareerRowGap = AppSpacing::xxs;
// The height counted for a step not built yet: its leading tile and the row's margins.
constexpr int kCareerRowEstimate = AppAvatarSize::xxl + 2 * AppSpacing::xs;

// A card titled `title` showing `body` under its title.
SurfaceCard *titledCareerCard(const QString &title, const QString &name, QWidget *body)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::xs);
    column->addWidget(cardTitle(title, content));
    column->addWidget(body);
    auto *card = new SurfaceCard(content);
    card->setObjectName(name);
    card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return card;
}

QWidget *plainCareerText(const QString &text, const QString &name)
{
    auto *label = new ui::Label(text, [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; });
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

} // namespace

CareerScreen::CareerScreen(ProviderContainer &container, std::optional<qint64> id,
                           std::function<void(const QString &)> open, QWidget *parent)
    : ui::Page(container, parent)
    , m_container(container)
    , m_id(id)
    , m_open(std::move(open))
    , m_imageLoader(container.read(networkImageLoaderProvider))
{
    auto *headerHolder = new QWidget;
    m_headerSlot = new QVBoxLayout(headerHolder);
    m_headerSlot->setContentsMargins(0, 0, 0, kCareerGap);

    m_cards = new QWidget;
    m_cards->setObjectName(QStringLiteral("careerCards"));
    m_cardsLayout = new QBoxLayout(QBoxLayout::TopToBottom, m_cards);
    m_cardsLayout->setContentsMargins(0, 0, 0, 0);
    m_cardsLayout->setSpacing(kCareerGap);
    m_teams = new CareerRows<PlayerPosition>(
        [this](const PlayerPosition &position) {
            return new TeamStep(position, m_imageLoader.get(),
                                [this](qint64 teamId) { this->open(teams_paths::team(teamId)); });
        },
        kCareerRowGap, kCareerRowEstimate);
    m_events = new CareerRows<GameEventItem>(
        [this](const GameEventItem &event) {
            return new EventStep(event, [this](qint64 matchId) { this->open(matches_paths::match(matchId)); });
        },
        kCareerRowGap, kCareerRowEstimate);
    m_cardsLayout->addWidget(titledCareerCard(QStringLiteral("Équipes"), QStringLiteral("teamsCard"), m_teams), 1,
                             Qt::AlignTop);
    m_cardsLayout->addWidget(titledCareerCard(QStringLiteral("Faits de jeu"), QStringLiteral("eventsCard"), m_events),
                             1, Qt::AlignTop);
    m_cards->installEventFilter(this);

    setTitle(QStringLiteral("Parcours"));
    addSection(headerHolder);
    addSection(m_cards);
    setRefresh([this] { refresh(); });

    if (m_id) {
        m_userId = *m_id;
        watch();
        return;
    }
    // Until the stored sign-in is confirmed, nobody's career is asked for.
    render();
    m_auth =
        container.listen(this, authNotifierProvider, [this](const AuthStatePtr &state) { followSignedInUser(state); });
    followSignedInUser(m_auth.read());
}

int CareerScreen::cardsWidth() const
{
    return m_cards->width();
}

bool CareerScreen::isLoading() const
{
    return !m_user.isActive() || m_user.read().isLoading() || m_positions.read().isLoading() ||
        m_stats.read().isLoading();
}

QList<GameEventItem> CareerScreen::validEvents(const QList<GameEventItem> &events)
{
    QList<GameEventItem> valid;
    for (const GameEventItem &event : events)
        if (event.statut == 1)
            valid.append(event);
    return valid;
}

bool CareerScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_cards && event->type() == QEvent::Resize) {
        const bool sideBySide = m_cards->width() >= kSideBySideFrom;
        if (sideBySide != m_sideBySide) {
            m_sideBySide = sideBySide;
            m_cardsLayout->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CareerScreen::followSignedInUser(const AuthStatePtr &state)
{
    const std::optional<qint64> userId = signedInMemberId(state);
    if (!userId || (m_user.isActive() && *userId == m_userId))
        return;
    m_userId = *userId;
    watch();
}

void CareerScreen::watch()
{
    const qint64 id = m_userId;
    m_user =
        m_container.listen(this, userDetailProvider(id), [this](const AsyncValue<PlayerUser> &) { renderHeader(); });
    m_positions = m_container.listen(this, userPositionsProvider(id),
                                     [this](const AsyncValue<QList<PlayerPosition>> &) { renderTeams(); });
    m_stats =
        m_container.listen(this, userStatsProvider(id), [this](const AsyncValue<UserStats> &) { renderEvents(); });
    render();
}

void CareerScreen::refresh()
{
    if (!m_user.isActive())
        return;
    m_container.invalidate(userPositionsProvider(m_userId));
    m_container.invalidate(userStatsProvider(m_userId));
}

void CareerScreen::open(const QString &location)
{
    if (m_open)
        m_open(location);
    else
        Navigation(m_container).open(location);
}

void CareerScreen::render()
{
    renderHeader();
    renderTeams();
    renderEvents();
}

void CareerScreen::renderHeader()
{
    const AsyncValue<PlayerUser> user = m_user.isActive() ? m_user.read() : AsyncValue<PlayerUser>();
    // The header is built again only when what it shows changed.
    if (!m_shownHeader.take(user))
        return;
    clearLayout(m_headerSlot);
    if (!user.hasValue()) {
        m_headerSlot->addWidget(pendingPart(user.error(), kCareerHeaderPlaceholder));
        return;
    }
    const PlayerUser &shown = user.value();
    const std::optional<PlayerPosition> main = shown.mainPosition();
    const QString subtitle = main && main->poste ? *main->poste : QStringLiteral("Parcours sportif");
    const auto ring = [](const ui::ThemeData &t) {
        return ui::BorderSide{ui::withAlpha(t.brand.onGradient, kAvatarBorderAlpha), 2};
    };
    auto *avatar = new AppAvatar(m_imageLoader.get(), shown.avatar, shown.fullName(), kCareerAvatarSize, false, ring);
    QList<QWidget *> actions;
    if (m_id) {
        auto *profile = ui::Button::icon(QStringLiteral("person"), QStringLiteral("Voir le profil"));
        profile->setObjectName(QStringLiteral("profileButton"));
        profile->setToolTip(QStringLiteral("Voir le profil"));
        // White on the header's gradient, in both themes.
        profile->setIcon(
            ui::materialIcon(QStringLiteral("person"),
                             [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return t.brand.onGradient; }));
        const QString location = players_paths::profile(shown.id);
        connect(profile, &QPushButton::clicked, this, [this, location] { open(location); });
        actions.append(profile);
    }
    auto *header = new HeroHeader(shown.fullName(), subtitle, avatar, actions);
    header->setObjectName(QStringLiteral("careerHeader"));
    m_headerSlot->addWidget(header);
}

void CareerScreen::renderTeams()
{
    const AsyncValue<QList<PlayerPosition>> positions =
        m_positions.isActive() ? m_positions.read() : AsyncValue<QList<PlayerPosition>>();
    if (!positions.hasValue()) {
        const std::exception_ptr error = positions.error();
        m_teams->showPending(error, [error] {
            return pendingPart(error, kCareerCardPlaceholder, {},
                               [error] { return plainCareerText(errorMessageOf(error), u"teamsError"_qs); });
        });
    } else if (positions.value().isEmpty()) {
        m_teams->showEmpty(
            [] { return plainCareerText(QStringLiteral("Aucune équipe pour l'instant."), u"teamsEmpty"_qs); });
    } else {
        m_teams->showRecords(positions.value());
    }
}

void CareerScreen::renderEvents()
{
    const AsyncValue<UserStats> stats = m_stats.isActive() ? m_stats.read() : AsyncValue<UserStats>();
    if (!stats.hasValue()) {
        const std::exception_ptr error = stats.error();
        m_events->showPending(error, [error] {
            return pendingPart(error, kCareerCardPlaceholder, {},
                               [error] { return plainCareerText(errorMessageOf(error), u"eventsError"_qs); });
        });
        return;
    }
    const QList<GameEventItem> events = validEvents(stats.value().recentEvents);
    if (events.isEmpty())
        m_events->showEmpty(
            [] { return plainCareerText(QStringLiteral("Aucun fait de jeu enregistré."), u"eventsEmpty"_qs); });
    else
        m_events->showRecords(events);
}

} // namespace kelza
