#include "features/teams/presentation/teams_list_screen.h"

#include "core/constants/app_theme.h"
#include "core/sync/sync_providers.h"
#include "core/sync/sync_service.h"
#include "features/auth/application/auth_providers.h"
#include "features/teams/application/teams_providers.h"
#include "features/teams/presentation/own_team.h"
#include "features/teams/presentation/widgets/hero_buttons.h"
#include "platform/media/network_image_loader.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/record_list.h"
#include "platform/ui/search_field.h"
#include "platform/ui/wrap_layout.h"
#include "shared/paths/teams_paths.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/card_parts.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/hero_header.h"
#include "shared/widgets/status_badge.h"
#include "shared/widgets/surface_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace kelza {

namespace {

constexpr int kTeamSkeletonCount = 4;
constexpr int kTeamSkeletonHeight = 120; // kit: allow the placeholder of a team card

ui::TextStylePicker mutedTeamStyle()
{
    return [](const ui::ThemeData &t) { return t.textTheme.bodySmall; };
}

ui::TextStylePicker nameStyle(int weight)
{
    return [weight](const ui::ThemeData &t) {
        return t.textTheme.titleSmall.withWeight(weight).withColor(t.colorScheme.onSurface);
    };
}

} // namespace

TeamsListScreen::TeamsListScreen(ProviderContainer &container, QWidget *parent)
    : ui::Page(container, parent)
    , m_container(container)
    , m_imageLoader(container.read(networkImageLoaderProvider))
    , m_header(new QWidget)
    , m_headerSlot(new QVBoxLayout(m_header))
    , m_list(new ui::RecordList<Team>([](const Team &team) { return team.id; }))
{
    setTitle(QStringLiteral("Équipes"));
    m_createAction = ui::Button::icon(QStringLiteral("add"), QStringLiteral("Créer une équipe"), this);
    m_createAction->setObjectName(QStringLiteral("createTeamAction"));
    m_createAction->setToolTip(QStringLiteral("Créer une équipe"));
    connect(m_createAction, &QPushButton::clicked, this, [this] { open(teams_paths::create()); });
    addAction(m_createAction);

    m_headerSlot->setContentsMargins(0, 0, 0, 0);
    m_header->hide();

    m_search = new ui::SearchField({.hint = QStringLiteral("Rechercher ici"), .clearButton = false});
    m_search->setObjectName(QStringLiteral("teamSearch"));
    connect(m_search, &ui::SearchField::searched, this, [this](const QString &text) {
        m_filter = text.toLower();
        m_list->refilter();
    });

    m_list->setObjectName(QStringLiteral("teamsList"));
    m_list->addHeader(m_header, AppSpacing::md);
    m_list->addHeader(new SurfaceCard(m_search), AppSpacing::sm);
    m_list->setSkeleton(kTeamSkeletonCount, kTeamSkeletonHeight, AppSpacing::sm);
    m_list->setEmptyState(QStringLiteral("groups"), QStringLiteral("Aucune équipe"),
                          QStringLiteral("Aucune équipe ne correspond à votre recherche."));
    m_list->showCards([this](const Team &team) { return teamCard(team); });
    m_list->setFilter([this](const Team &team) { return passes(team, m_filter); });
    connect(m_list, &ui::ListTemplate::shown, this, [this] { renderHeader(); });
    // The refresh button first: from the search, Tab goes on to the list.
    setRefresh([this] { m_list->refresh(); });
    addSection(m_list);

    m_auth = container.listen(this, authNotifierProvider, [this](const AuthStatePtr &) { authChanged(); });
    m_createAction->setVisible(isManager(m_auth.read()));
    m_cardsUser = currentUserId(m_auth.read());
    m_list->watch(container, teamsListProvider);
    m_list->setRefresh([this] { refresh(); });
}

QString TeamsListScreen::countText(qsizetype count)
{
    return QString::number(count) + (count >= 2 ? QStringLiteral(" équipes") : QStringLiteral(" équipe")) +
        QStringLiteral(" sur la plateforme");
}

bool TeamsListScreen::passes(const Team &team, const QString &filter)
{
    return filter.isEmpty() || team.nom.toLower().contains(filter) ||
        team.lieu.value_or(QString()).toLower().contains(filter);
}

qint64 TeamsListScreen::memberCount(const Team &team)
{
    return team.membersCount.value_or(team.members.size());
}

void TeamsListScreen::open(const QString &location)
{
    Navigation(m_container).open(location);
}

void TeamsListScreen::refresh()
{
    // The list follows the cache: the sync sends what waits in the outbox, then pulls.
    m_container.read(syncServiceProvider)->startSync();
    m_container.invalidate(teamsListProvider);
}

void TeamsListScreen::authChanged()
{
    m_createAction->setVisible(isManager(m_auth.read()));
    // The "Mon équipe" badges follow the user: only the cards of the teams whose badge comes
    // or goes are built again.
    const qint64 before = std::exchange(m_cardsUser, currentUserId(m_auth.read()));
    if (m_cardsUser != before && m_list->cards()) {
        QVector<ui::CardView::Key> changed;
        for (const Team &team : m_list->records())
            if (ownsTeam(team, m_cardsUser) != ownsTeam(team, before))
                changed.append(team.id);
        if (!changed.isEmpty())
            m_list->cards()->discard(changed);
    }
    renderHeader();
}

void TeamsListScreen::renderHeader()
{
    if (!m_list->hasRecords()) {
        m_header->hide();
        m_headerShown.reset();
        return;
    }
    const AuthStatePtr auth = m_auth.read();
    const QList<Team> &teams = m_list->records();
    const std::optional<Team> own = ownTeamOf(teams, currentUserId(auth));
    const HeaderState state{teams.size(), isManager(auth), own ? std::optional(own->id) : std::nullopt};
    m_header->show();
    // Typing in the search changes none of it: the header stays as it is.
    if (m_headerShown == state)
        return;
    m_headerShown = state;
    clearLayout(m_headerSlot);
    const bool manager = std::get<1>(state);

    QList<ui::Button *> buttons;
    if (own) {
        auto *view = heroFilledButton(QStringLiteral("Voir mon équipe"), QStringLiteral("shield"));
        view->setObjectName(QStringLiteral("viewOwnTeam"));
        connect(view, &QPushButton::clicked, this, [this, id = own->id] { open(teams_paths::team(id)); });
        buttons.append(view);
    }
    if (manager && !own) {
        auto *create = heroFilledButton(QStringLiteral("Créer mon équipe"), QStringLiteral("add"));
        create->setObjectName(QStringLiteral("createOwnTeam"));
        connect(create, &QPushButton::clicked, this, [this] { open(teams_paths::create()); });
        buttons.append(create);
    }
    if (manager && own) {
        auto *another = heroOutlinedButton(QStringLiteral("Créer une autre équipe"), QStringLiteral("add"));
        another->setObjectName(QStringLiteral("createAnotherTeam"));
        connect(another, &QPushButton::clicked, this, [this] { open(teams_paths::create()); });
        buttons.append(another);
    }
    QWidget *row = nullptr;
    if (!buttons.isEmpty()) {
        row = new QWidget;
        row->setObjectName(QStringLiteral("headerButtons"));
        auto *wrap = new ui::WrapLayout(AppSpacing::grid, AppSpacing::xs, row);
        wrap->setContentsMargins(0, 0, 0, 0);
        // Side by side the buttons share one height: the dark theme's outlined button is lower
        // than its filled one.
        int height = 0;
        for (ui::Button *button : std::as_const(buttons))
            height = std::max(height, button->sizeHint().height());
        for (ui::Button *button : std::as_const(buttons)) {
            button->setMinimumHeight(height);
            wrap->addWidget(button);
        }
    }
    auto *icon = new ui::GlyphIcon(QStringLiteral("groups"), 36, [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) {
        return t.brand.onGradient;
    });
    auto *header = new HeroHeader(QStringLiteral("Toutes les équipes"), countText(teams.size()), icon, {}, row);
    header->setObjectName(QStringLiteral("teamsHeader"));
    m_headerSlot->addWidget(header);
}

QWidget *TeamsListScreen::teamCard(const Team &team)
{
    const QString location = teams_paths::team(team.id);
    const bool mine = ownsTeam(team, m_cardsUser);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setSpacing(AppSpacing::sm);
    top->addWidget(new AppAvatar(m_imageLoader.get(), team.logo, team.nom, 60, true, {}, inner));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpacing::xxs);
    // Two lines before the ellipsis: teams of one club differ by their names' ends ("US Treichville
    // Seniors", "US Treichville Cadets"), which one line beside the "Mon équipe" badge would cut.
    auto *name = new ui::Label(team.nom, nameStyle(800), inner);
    name->setMaxLines(2);
    name->setObjectName(QStringLiteral("teamName"));
    texts->addWidget(name);
    if (team.lieu && !team.lieu->isEmpty()) {
        auto *place = new QHBoxLayout;
        place->setSpacing(AppSpacing::xxs);
        place->addWidget(new ui::GlyphIcon(
            QStringLiteral("place"), 14,
            [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return t.textTheme.bodySmall.color; }, inner));
        auto *placeText = new ElidedLabel(*team.lieu, mutedTeamStyle(), inner);
        placeText->setObjectName(QStringLiteral("teamPlace"));
        place->addWidget(placeText, 1);
        texts->addLayout(place);
    }
    texts->addStretch();
    top->addLayout(texts, 1);
    if (mine) {
        auto *badge = new StatusBadge(
            QStringLiteral("Mon équipe"), [](const ui::ThemeData &t) { return t.colorScheme.primary; }, {}, true,
            inner);
        badge->setObjectName(QStringLiteral("mineBadge"));
        top->addWidget(badge, 0, Qt::AlignTop);
    }
    column->addLayout(top);

    if (team.owner) {
        column->addWidget(new CardDivider(AppSpacing::sm, inner));
        auto *ownerRow = new QHBoxLayout;
        ownerRow->setSpacing(AppSpacing::grid);
        ownerRow->addWidget(
            new AppAvatar(m_imageLoader.get(), team.owner->avatar, team.owner->fullName(), 36, false, {}, inner));
        auto *ownerTexts = new QVBoxLayout;
        ownerTexts->setSpacing(AppSpacing::hair);
        auto *ownerName = new ElidedLabel(team.owner->fullName(), nameStyle(600), inner);
        ownerName->setObjectName(QStringLiteral("ownerName"));
        ownerTexts->addWidget(ownerName);
        if (team.owner->email && !team.owner->email->isEmpty())
            ownerTexts->addWidget(new ElidedLabel(*team.owner->email, mutedTeamStyle(), inner));
        ownerRow->addLayout(ownerTexts, 1);
        column->addLayout(ownerRow);
    }

    column->addSpacing(AppSpacing::sm);
    column->addStretch();
    auto *bottom = new QHBoxLayout;
    auto *members = new StatusBadge(
        QString::number(memberCount(team)) + QStringLiteral(" membres"),
        [](const ui::ThemeData &t) { return t.status.info; }, QStringLiteral("groups"), false, inner);
    members->setObjectName(QStringLiteral("membersBadge"));
    bottom->addWidget(members);
    bottom->addStretch();
    auto *view = new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Voir"), inner);
    view->setObjectName(QStringLiteral("viewTeam"));
    connect(view, &QPushButton::clicked, this, [this, location] { open(location); });
    bottom->addWidget(view);
    column->addLayout(bottom);

    auto *card = new SurfaceCard(inner, QMargins(AppSpacing::md, AppSpacing::md, AppSpacing::md, AppSpacing::md),
                                 [this, location] { open(location); });
    card->setObjectName(QStringLiteral("teamCard"));
    card->setProperty("teamId", team.id);
    return card;
}

} // namespace kelza
