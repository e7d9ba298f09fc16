#include "features/teams/presentation/teams_list_screen.h"

#include "core/constants/app_theme.h"
#include "features/auth/application/auth_providers.h"
#include "features/players/presentation/widgets/card_grid.h"
#include "features/players/presentation/widgets/card_parts.h"
#include "features/players/presentation/widgets/page_body.h"
#include "features/teams/application/teams_providers.h"
#include "features/teams/presentation/own_team.h"
#include "features/teams/presentation/widgets/hero_buttons.h"
#include "features/teams/presentation/widgets/page_bar.h"
#include "platform/media/network_image_loader.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/refresh_action.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/error_state.h"
#include "shared/widgets/hero_header.h"
#include "shared/widgets/page_layout.h"
#include "shared/widgets/skeleton_box.h"
#include "shared/widgets/status_badge.h"
#include "shared/widgets/surface_card.h"
#include "shared/widgets/themed_label.h"
#include "shared/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kHeaderGap = 16;
constexpr int kListGap = 12;
constexpr int kSkeletonCount = 4;
constexpr int kSkeletonHeight = 120;

ThemedLabel::StylePicker mutedStyle()
{
    return [](const ui::ThemeData &t) { return t.textTheme.bodySmall; };
}

ThemedLabel::StylePicker nameStyle(int weight)
{
    return [weight](const ui::ThemeData &t) {
        return t.textTheme.titleSmall.withWeight(weight).withColor(t.colorScheme.onSurface);
    };
}

} // namespace

TeamsListScreen::TeamsListScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_imageLoader(container.read(networkImageLoaderProvider))
{
    auto *bar = pageBar(container, this, QStringLiteral("Équipes"));
    m_createAction = ui::Button::icon(QStringLiteral("add"), QStringLiteral("Créer une équipe"), this);
    m_createAction->setObjectName(QStringLiteral("createTeamAction"));
    m_createAction->setToolTip(QStringLiteral("Créer une équipe"));
    connect(m_createAction, &QPushButton::clicked, this, [this] { open(QStringLiteral("/teams/create")); });
    bar->addWidget(m_createAction);

    auto *headerHolder = new QWidget;
    m_headerSlot = new QVBoxLayout(headerHolder);
    m_headerSlot->setContentsMargins(0, 0, 0, 0);

    m_search = new ui::TextField;
    m_search->setObjectName(QStringLiteral("teamSearch"));
    m_search->setHint(QStringLiteral("Rechercher ici"));
    m_search->setPrefixIconName(QStringLiteral("search"));
    connect(m_search, &ui::TextField::textChanged, this, [this](const QString &text) {
        m_filter = text.trimmed().toLower();
        renderList(m_teams.read());
    });
    auto *searchCard = new SurfaceCard(m_search, QMargins(16, 16, 16, 16));

    auto *listHolder = new QWidget;
    listHolder->setObjectName(QStringLiteral("teamsList"));
    m_listSlot = new QVBoxLayout(listHolder);
    m_listSlot->setContentsMargins(0, kListGap, 0, 0);
    m_listSlot->setSpacing(0);

    m_body = new PageBody({headerHolder, searchCard, listHolder}, [this] { refresh(); });
    bar->addWidget(m_body->refreshAction()->createButton(this));

    layOutPage(this, bar, m_body);

    m_teams = container.listen(this, teamsListProvider, [this](const AsyncValue<QList<Team>> &) { render(); });
    m_auth = container.listen(this, authNotifierProvider, [this](const AuthStatePtr &) { render(); });
    ui::onThemeChanged(this, [this] { render(); });
    render();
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
    m_container.invalidate(teamsListProvider);
}

void TeamsListScreen::render()
{
    m_createAction->setVisible(isManager(m_auth.read()));
    const AsyncValue<QList<Team>> teams = m_teams.read();
    renderHeader(teams);
    renderList(teams);
}

void TeamsListScreen::renderHeader(const AsyncValue<QList<Team>> &teams)
{
    clearLayout(m_headerSlot);
    if (!teams.hasValue() || (teams.hasError() && !teams.isLoading())) {
        m_headerSlot->setContentsMargins(0, 0, 0, 0);
        return;
    }
    m_headerSlot->setContentsMargins(0, 0, 0, kHeaderGap);
    const AuthStatePtr auth = m_auth.read();
    const bool manager = isManager(auth);
    const std::optional<Team> own = ownTeamOf(teams.value(), currentUserId(auth));

    QList<ui::Button *> buttons;
    if (own) {
        auto *view = heroFilledButton(QStringLiteral("Voir mon équipe"), QStringLiteral("shield"));
        view->setObjectName(QStringLiteral("viewOwnTeam"));
        connect(view, &QPushButton::clicked, this,
                [this, id = own->id] { open(QStringLiteral("/teams/") + QString::number(id)); });
        buttons.append(view);
    }
    if (manager && !own) {
        auto *create = heroFilledButton(QStringLiteral("Créer mon équipe"), QStringLiteral("add"));
        create->setObjectName(QStringLiteral("createOwnTeam"));
        connect(create, &QPushButton::clicked, this, [this] { open(QStringLiteral("/teams/create")); });
        buttons.append(create);
    }
    if (manager && own) {
        auto *another = heroOutlinedButton(QStringLiteral("Créer une autre équipe"), QStringLiteral("add"));
        another->setObjectName(QStringLiteral("createAnotherTeam"));
        connect(another, &QPushButton::clicked, this, [this] { open(QStringLiteral("/teams/create")); });
        buttons.append(another);
    }
    QWidget *row = nullptr;
    if (!buttons.isEmpty()) {
        row = new QWidget;
        row->setObjectName(QStringLiteral("headerButtons"));
        auto *wrap = new WrapLayout(10, 8, row);
        wrap->setContentsMargins(0, 0, 0, 0);
        for (ui::Button *button : std::as_const(buttons))
            wrap->addWidget(button);
    }
    auto *icon = new ui::GlyphIcon(QStringLiteral("groups"), 36, [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) {
        return t.brand.onGradient;
    });
    auto *header = new HeroHeader(QStringLiteral("Toutes les équipes"), countText(teams.value().size()), icon, {}, row);
    header->setObjectName(QStringLiteral("teamsHeader"));
    m_headerSlot->addWidget(header);
}

void TeamsListScreen::renderList(const AsyncValue<QList<Team>> &teams)
{
    clearLayout(m_listSlot);
    if (teams.hasError() && !teams.isLoading()) {
        m_listSlot->addWidget(new ErrorState(teams.error(), [this] { refresh(); }));
        return;
    }
    if (!teams.hasValue()) {
        for (int i = 0; i < kSkeletonCount; ++i) {
            m_listSlot->addWidget(new SkeletonBox(std::nullopt, kSkeletonHeight, AppRadius::lg));
            m_listSlot->addSpacing(kListGap);
        }
        return;
    }
    const qint64 userId = currentUserId(m_auth.read());
    QList<QWidget *> cards;
    for (const Team &team : teams.value())
        if (passes(team, m_filter))
            cards.append(teamCard(team, ownsTeam(team, userId)));
    if (cards.isEmpty()) {
        m_listSlot->addWidget(new EmptyState(QStringLiteral("groups"), QStringLiteral("Aucune équipe"),
                                             QStringLiteral("Aucune équipe ne correspond à votre recherche.")));
        return;
    }
    m_listSlot->addWidget(new CardGrid(cards));
}

QWidget *TeamsListScreen::teamCard(const Team &team, bool mine)
{
    const QString location = QStringLiteral("/teams/") + QString::number(team.id);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(new AppAvatar(m_imageLoader.get(), team.logo, team.nom, 60, true, std::nullopt, inner));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *name = new ElidedLabel(team.nom, nameStyle(800), inner);
    name->setObjectName(QStringLiteral("teamName"));
    texts->addWidget(name);
    if (team.lieu && !team.lieu->isEmpty()) {
        auto *place = new QHBoxLayout;
        place->setSpacing(4);
        place->addWidget(new ui::GlyphIcon(
            QStringLiteral("place"), 14,
            [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return t.textTheme.bodySmall.color; }, inner));
        auto *placeText = new ElidedLabel(*team.lieu, mutedStyle(), inner);
        placeText->setObjectName(QStringLiteral("teamPlace"));
        place->addWidget(placeText, 1);
        texts->addLayout(place);
    }
    texts->addStretch();
    top->addLayout(texts, 1);
    if (mine) {
        auto *badge =
            new StatusBadge(QStringLiteral("Mon équipe"), ui::currentTheme().colorScheme.primary, {}, true, inner);
        badge->setObjectName(QStringLiteral("mineBadge"));
        top->addWidget(badge, 0, Qt::AlignTop);
    }
    column->addLayout(top);

    if (team.owner) {
        column->addWidget(new CardDivider(12, inner));
        auto *ownerRow = new QHBoxLayout;
        ownerRow->setSpacing(10);
        ownerRow->addWidget(new AppAvatar(m_imageLoader.get(), team.owner->avatar, team.owner->fullName(), 36, false,
                                          std::nullopt, inner));
        auto *ownerTexts = new QVBoxLayout;
        ownerTexts->setSpacing(2);
        auto *ownerName = new ElidedLabel(team.owner->fullName(), nameStyle(600), inner);
        ownerName->setObjectName(QStringLiteral("ownerName"));
        ownerTexts->addWidget(ownerName);
        if (team.owner->email && !team.owner->email->isEmpty())
            ownerTexts->addWidget(new ElidedLabel(*team.owner->email, mutedStyle(), inner));
        ownerRow->addLayout(ownerTexts, 1);
        column->addLayout(ownerRow);
    }

    column->addSpacing(12);
    column->addStretch();
    auto *bottom = new QHBoxLayout;
    auto *members = new StatusBadge(QString::number(memberCount(team)) + QStringLiteral(" membres"),
                                    ui::currentTheme().status.info, QStringLiteral("groups"), false, inner);
    members->setObjectName(QStringLiteral("membersBadge"));
    bottom->addWidget(members);
    bottom->addStretch();
    auto *view = new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Voir"), inner);
    view->setObjectName(QStringLiteral("viewTeam"));
    connect(view, &QPushButton::clicked, this, [this, location] { open(location); });
    bottom->addWidget(view);
    column->addLayout(bottom);

    auto *card = new SurfaceCard(inner, QMargins(16, 16, 16, 16), [this, location] { open(location); });
    card->setObjectName(QStringLiteral("teamCard"));
    card->setProperty("teamId", team.id);
    return card;
}

} // namespace kelza
