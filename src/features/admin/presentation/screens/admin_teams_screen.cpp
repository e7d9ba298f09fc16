#include "features/admin/presentation/screens/admin_teams_screen.h"

#include "core/constants/app_theme.h"
#include "features/admin/application/admin_providers.h"
#include "features/admin/data/admin_config.h"
#include "features/admin/presentation/widgets/admin_manage_column.h"
#include "features/admin/presentation/widgets/admin_status_look.h"
#include "features/admin/presentation/widgets/filter_bar.h"
#include "features/admin/presentation/widgets/name_cell.h"
#include "features/admin/presentation/widgets/order_toggle.h"
#include "platform/media/network_image_loader.h"
#include "platform/routing/navigation.h"
#include "platform/system/sleeper_provider.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/search_field.h"
#include "shared/paths/admin_paths.h"
#include "shared/paths/teams_paths.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/card_parts.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/surface_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kTeamSearchWidth = 300; // kit: allow the width the filter strip gives the search
constexpr int kTeamRowHeight = AppAvatarSize::xxl + 2 * AppSpacing::grid;
constexpr int kTeamOwnerAvatar = 30; // kit: allow the manager's avatar in the table, between the tokens sm and md
constexpr int kTeamCardLogo = 52; // kit: allow the card's logo, between the tokens xxl and header
constexpr int kTeamMembersGlyph = 16;

const QString kTeamSortKey = QStringLiteral("nom");

QString teamPlaceOf(const AdminTeamRow &row)
{
    return row.lieu.value_or(QString());
}

AdminStatusLook teamStatusLook(const AdminTeamRow &row)
{
    return adminStatusLook(AdminStatus::optionFor(AdminEntity::equipes, row.statut));
}

QString teamOwnerName(const AdminTeamRow &row)
{
    return row.owner ? row.owner->fullName() : QString();
}

} // namespace

AdminTeamsScreen::AdminTeamsScreen(ProviderContainer &container, QWidget *parent)
    : AdminScaffold(container, AdminSection::teams, parent)
    , m_imageLoader(container.read(networkImageLoaderProvider))
    , m_list(new AdminListPage<AdminTeamRow>)
    , m_filter(this, container, adminTeamsFilterProvider, [this](const AdminListFilter &filter) { show(filter); })
{
    const AdminListFilter filter = m_filter.current();

    auto *create = new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Créer mon équipe"));
    create->setObjectName(QStringLiteral("createTeam"));
    create->setIconName(QStringLiteral("add"));
    connect(create, &QPushButton::clicked, this, [this] { Navigation(this->container()).open(teams_paths::create()); });

    m_list->setObjectName(QStringLiteral("adminTeamsList"));
    m_list->setHeading(QStringLiteral("Équipes"), QStringLiteral("Toutes les équipes de la plateforme."), create);
    m_list->setFilters(filters(filter));
    AdminDataTable<AdminTeamRow> *table = m_list->showTable(columns());
    table->setImageLoader(m_imageLoader.get());
    table->setRowHeight(kTeamRowHeight);
    // "Équipe" is the only sortable column and always the active one: a tap turns the order round.
    table->onSort([this](const QString &) {
        const AdminListFilter now = m_filter.current();
        m_filter.update(now.copyWith({.ascending = !now.ascending}));
    });
    table->onTap([this](const AdminTeamRow &row) { openTeam(row.id); });
    ui::CardView *cards =
        m_list->showCards([this](const AdminTeamRow &row) { return teamCard(row); }, ui::singleColumn());
    cards->setSpacing(AppSpacing::grid);
    m_list->onPage([this](qint64 page) { m_filter.change({.page = page}); });
    m_list->watchPage(container, adminTeamsProvider);
    setListPage(m_list);
    show(filter);
}

void AdminTeamsScreen::show(const AdminListFilter &filter)
{
    m_list->setSort(kTeamSortKey, filter.ascending);
    m_order->setAscending(filter.ascending);
    m_list->setEmptyState(QStringLiteral("groups_outlined"), QStringLiteral("Aucune équipe trouvée"),
                          filter.search.isEmpty() ? std::nullopt
                                                  : std::optional(QStringLiteral("Essayez une autre recherche.")));
}

void AdminTeamsScreen::openTeam(qint64 id)
{
    Navigation(container()).open(teams_paths::team(id));
}

void AdminTeamsScreen::manage(qint64 id)
{
    Navigation(container()).open(admin_paths::manage(AdminEntity(AdminEntity::equipes).key(), id));
}

QWidget *AdminTeamsScreen::filters(const AdminListFilter &filter)
{
    m_search = new ui::DebouncedSearchField(
        filter.search, QStringLiteral("Rechercher ici"),
        [this](const QString &text) { m_filter.change({.search = text}); }, ui::DebouncedSearchField::kDebounce,
        container().read(sleeperProvider));
    m_search->setObjectName(QStringLiteral("filterSearch"));
    m_search->setFixedWidth(kTeamSearchWidth);
    m_order =
        new admin::OrderToggle(filter.ascending, [this](bool ascending) { m_filter.change({.ascending = ascending}); });
    return new admin::FilterBar({m_search, m_order});
}

QList<AdminColumn<AdminTeamRow>> AdminTeamsScreen::columns()
{
    using Column = AdminColumn<AdminTeamRow>;
    using Cell = ui::TableColumn<AdminTeamRow>;
    Cell team = NameCell<AdminTeamRow>{.title = [](const AdminTeamRow &row) { return row.nom; },
                                       .avatar = [](const AdminTeamRow &row) { return row.logo; }};
    team.avatarSize = AppAvatarSize::xxl;
    team.roundedAvatar = true;
    Cell owner = NameCell<AdminTeamRow>{.title = teamOwnerName, .avatar = [](const AdminTeamRow &row) {
                                            return row.owner ? row.owner->avatar : std::nullopt;
                                        }};
    owner.avatarSize = kTeamOwnerAvatar;
    return {
        Column{.label = QStringLiteral("Équipe"), .cell = team, .flex = 4, .sortKey = kTeamSortKey},
        Column{.label = QStringLiteral("Responsable"), .cell = owner, .flex = 3},
        Column{.label = QStringLiteral("Lieu"), .cell = {.text = teamPlaceOf}, .flex = 3},
        Column{.label = QStringLiteral("Membres"),
               .cell = {.text = [](const AdminTeamRow &row) { return QString::number(row.membersCount); }},
               .flex = 2},
        Column{.label = QStringLiteral("Statut"),
               .cell = adminStatusColumn<AdminTeamRow>(teamStatusLook, adminStatusColumnWidth(AdminEntity::equipes)),
               .flex = 2},
        adminManageColumn<AdminTeamRow>([this](const AdminTeamRow &row) { this->manage(row.id); }),
    };
}

// The logo, name, place and status; a rule; the manager (when there is one), the members
// count and "Gérer" at the right.
QWidget *AdminTeamsScreen::teamCard(const AdminTeamRow &row)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *head = new QHBoxLayout;
    head->setSpacing(AppSpacing::sm);
    head->addWidget(new AppAvatar(m_imageLoader.get(), row.logo, row.nom, kTeamCardLogo, true, {}, content));
    auto *names = new QVBoxLayout;
    names->setSpacing(AppSpacing::hair);
    auto *name = new ElidedLabel(
        row.nom, [](const ui::ThemeData &t) { return t.textTheme.titleMedium; }, content);
    name->setObjectName(QStringLiteral("teamName"));
    names->addWidget(name);
    auto *place = new ElidedLabel(
        row.lieu.value_or(QStringLiteral("—")), [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; }, content);
    place->setObjectName(QStringLiteral("teamPlace"));
    names->addWidget(place);
    head->addLayout(names, 1);
    head->addWidget(adminStatusBadge(teamStatusLook(row), content), 0, Qt::AlignTop);
    column->addLayout(head);
    column->addWidget(new CardDivider(AppSpacing::sm, content));

    auto *foot = new QHBoxLayout;
    foot->setSpacing(0);
    if (row.owner) {
        const QString owner = row.owner->fullName();
        foot->addWidget(
            new AppAvatar(m_imageLoader.get(), row.owner->avatar, owner, AppAvatarSize::sm, false, {}, content));
        foot->addSpacing(AppSpacing::xs);
        auto *ownerLine = new ElidedLabel(
            QStringLiteral("Responsable : ") + owner, [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; },
            content);
        ownerLine->setObjectName(QStringLiteral("teamOwner"));
        foot->addWidget(ownerLine, 1);
    } else {
        foot->addStretch(1);
    }
    foot->addWidget(new ui::GlyphIcon(
        QStringLiteral("people_outline"), kTeamMembersGlyph,
        [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return t.textTheme.bodySmall.color; }, content));
    foot->addSpacing(AppSpacing::xxs);
    auto *members = new ui::Label(
        QString::number(row.membersCount),
        [](const ui::ThemeData &t) { return t.textTheme.bodyMedium.withColor(t.colorScheme.onSurface); }, content);
    members->setObjectName(QStringLiteral("teamMembers"));
    foot->addWidget(members);
    foot->addSpacing(AppSpacing::sm);
    auto *manage = new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Gérer"), content);
    manage->setObjectName(QStringLiteral("manageButton"));
    connect(manage, &QPushButton::clicked, this, [this, id = row.id] { this->manage(id); });
    foot->addWidget(manage);
    column->addLayout(foot);

    auto *card = new SurfaceCard(content, QMargins(AppSpacing::md, AppSpacing::md, AppSpacing::md, AppSpacing::md),
                                 [this, id = row.id] { openTeam(id); });
    card->setObjectName(QStringLiteral("teamCard"));
    card->setProperty("teamId", row.id);
    return card;
}

} // namespace kelza
