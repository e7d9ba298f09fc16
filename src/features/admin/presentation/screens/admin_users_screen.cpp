#include "features/admin/presentation/screens/admin_users_screen.h"

#include "core/constants/app_theme.h"
#include "features/admin/application/admin_providers.h"
#include "features/admin/data/admin_config.h"
#include "features/admin/presentation/widgets/admin_manage_column.h"
#include "features/admin/presentation/widgets/admin_status_look.h"
#include "features/admin/presentation/widgets/filter_bar.h"
#include "features/admin/presentation/widgets/name_cell.h"
#include "platform/media/network_image_loader.h"
#include "platform/routing/navigation.h"
#include "platform/system/sleeper_provider.h"
#include "platform/ui/button.h"
#include "platform/ui/data_table.h"
#include "platform/ui/search_field.h"
#include "platform/ui/wrap_layout.h"
#include "shared/paths/admin_paths.h"
#include "shared/utils/football_constants.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/info_row.h"
#include "shared/widgets/status_badge.h"
#include "shared/widgets/surface_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

using UserChoices = QList<ui::FilterChoice<QString>>;

constexpr int kPosteFilterWidth = 250; // kit: allow the width the filter strip gives the post
constexpr int kCategorieFilterWidth = 220; // kit: allow the width the filter strip gives the category
constexpr int kGenreFilterWidth = 160; // kit: allow the width the filter strip gives the gender
constexpr int kUserSearchWidth = 260; // kit: allow the width the filter strip gives the search
constexpr int kUserRowHeight = AppAvatarSize::xl + 2 * AppSpacing::sm;
constexpr int kUserCardAvatar = 48; // kit: allow the card's avatar, between the tokens xxl and header
constexpr int kUserBadgeLineGap = 6; // kit: allow the lines of the card's wrapping badges

const QString kMasculin = QStringLiteral("Masculin");
const QString kUserBlockedLabel = QStringLiteral("Bloqué");
const QString kUserAdministratorLabel = QStringLiteral("Administrateur");

// "Tous les postes", then each post type as a heading followed by its posts.
UserChoices posteChoices()
{
    UserChoices choices{{QStringLiteral("Tous les postes"), std::nullopt}};
    for (const football_constants::PostGroup &group : football_constants::footballPositions()) {
        choices.append({group.type.toUpper(), QStringLiteral("__group_") + group.type, true});
        for (const QString &post : group.posts)
            choices.append({post, post});
    }
    return choices;
}

// The seven age categories, then "U17" and "U20".
UserChoices categorieChoices()
{
    UserChoices choices{{QStringLiteral("Toutes les catégories"), std::nullopt}};
    QStringList categories = football_constants::ageCategories();
    categories << QStringLiteral("U17") << QStringLiteral("U20");
    for (const QString &category : std::as_const(categories))
        choices.append({category, category});
    return choices;
}

UserChoices genreChoices()
{
    return {{QStringLiteral("Tous"), std::nullopt},
            {kMasculin, kMasculin},
            {QStringLiteral("Féminin"), QStringLiteral("Féminin")}};
}

QString userNameOf(const AdminUserRow &row)
{
    const QString name = row.fullName();
    return name.isEmpty() ? QStringLiteral("—") : name;
}

QString userAgeText(qint64 age)
{
    return QString::number(age) + QStringLiteral(" ans");
}

// Blue for exactly "Masculin", red for any other gender.
QColor userGenreColor(const QString &genre, const ui::ThemeData &theme)
{
    return readableStatusColor(genre == kMasculin ? theme.status.info : theme.status.danger, theme);
}

QColor userAgeColor(const ui::ThemeData &theme)
{
    return readableStatusColor(theme.status.accent, theme);
}

QColor userCategoryColor(const ui::ThemeData &theme)
{
    return readableStatusColor(theme.textTheme.bodyMedium.color, theme);
}

// A blocked account first, then an administrator, then the account's status.
AdminStatusLook userStatusLook(const AdminUserRow &row)
{
    if (row.isBlocked)
        return {kUserBlockedLabel, QStringLiteral("block"),
                [](const ui::ThemeData &theme) { return readableStatusColor(theme.status.danger, theme); }};
    if (row.isAdmin)
        return {kUserAdministratorLabel, QStringLiteral("shield_outlined"),
                [](const ui::ThemeData &theme) { return readableStatusColor(theme.status.ink, theme); }};
    return adminStatusLook(AdminStatus::optionFor(AdminEntity::utilisateurs, row.statut));
}

QWidget *userBadge(const QString &text, StatusBadge::ColorRole color, QWidget *parent)
{
    auto *badge = new StatusBadge(text, std::move(color), {}, false, parent);
    badge->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return badge;
}

} // namespace

AdminUsersScreen::AdminUsersScreen(ProviderContainer &container, QWidget *parent)
    : AdminScaffold(container, AdminSection::users, parent)
    , m_imageLoader(container.read(networkImageLoaderProvider))
    , m_list(new AdminListPage<AdminUserRow>)
    , m_filter(this, container, adminUsersFilterProvider, [this](const AdminUsersFilter &filter) { show(filter); })
{
    const AdminUsersFilter filter = m_filter.current();

    m_list->setObjectName(QStringLiteral("adminUsersList"));
    m_list->setHeading(QStringLiteral("Utilisateurs"),
                       QStringLiteral("Recherchez, filtrez et gérez les comptes de la plateforme."));
    m_list->setFilters(filters(filter));
    AdminDataTable<AdminUserRow> *table = m_list->showTable(columns());
    table->setImageLoader(m_imageLoader.get());
    table->setRowHeight(kUserRowHeight);
    table->onSort([this](const QString &key) { sortBy(key); });
    table->onTap([this](const AdminUserRow &row) { open(row.id); });
    ui::CardView *cards =
        m_list->showCards([this](const AdminUserRow &row) { return userCard(row); }, ui::singleColumn());
    cards->setSpacing(AppSpacing::grid);
    m_list->onPage([this](qint64 page) { m_filter.change({.page = page}); });
    m_list->watchPage(container, adminUsersProvider);
    setListPage(m_list);
    show(filter);
}

void AdminUsersScreen::show(const AdminUsersFilter &filter)
{
    m_list->setSort(filter.sort, filter.ascending);
    m_poste->setValue(filter.poste);
    m_categorie->setValue(filter.categorie);
    m_genre->setValue(filter.genre);
    m_reset->setVisible(filter.hasFilters());
    m_list->setEmptyState(QStringLiteral("person_search_outlined"), QStringLiteral("Aucun utilisateur trouvé"),
                          filter.hasFilters() ? std::optional(QStringLiteral("Modifiez ou réinitialisez les filtres."))
                                              : std::nullopt);
}

// The column already sorted on turns round; another one starts ascending.
void AdminUsersScreen::sortBy(const QString &key)
{
    const AdminUsersFilter filter = m_filter.current();
    m_filter.update(filter.copyWith({.sort = key, .ascending = filter.sort == key ? !filter.ascending : true}));
}

void AdminUsersScreen::open(qint64 id)
{
    Navigation(container()).open(admin_paths::manage(AdminEntity(AdminEntity::utilisateurs).key(), id));
}

QWidget *AdminUsersScreen::filters(const AdminUsersFilter &filter)
{
    const auto choose = [this](void (*apply)(AdminUsersFilterChanges &, const std::optional<QString> &)) {
        return [this, apply](const std::optional<QString> &value) {
            AdminUsersFilterChanges changes;
            apply(changes, value);
            m_filter.change(changes);
        };
    };
    m_poste =
        new admin::FilterDropdown<QString>(QStringLiteral("Poste"), posteChoices(), filter.poste,
                                           choose([](AdminUsersFilterChanges &c, const std::optional<QString> &v) {
                                               c.poste = v;
                                               c.clearPoste = !v;
                                           }),
                                           kPosteFilterWidth);
    m_poste->setObjectName(QStringLiteral("posteFilter"));
    m_categorie =
        new admin::FilterDropdown<QString>(QStringLiteral("Catégorie"), categorieChoices(), filter.categorie,
                                           choose([](AdminUsersFilterChanges &c, const std::optional<QString> &v) {
                                               c.categorie = v;
                                               c.clearCategorie = !v;
                                           }),
                                           kCategorieFilterWidth);
    m_categorie->setObjectName(QStringLiteral("categorieFilter"));
    m_genre =
        new admin::FilterDropdown<QString>(QStringLiteral("Genre"), genreChoices(), filter.genre,
                                           choose([](AdminUsersFilterChanges &c, const std::optional<QString> &v) {
                                               c.genre = v;
                                               c.clearGenre = !v;
                                           }),
                                           kGenreFilterWidth);
    m_genre->setObjectName(QStringLiteral("genreFilter"));
    m_search = new ui::DebouncedSearchField(
        filter.search.value_or(QString()), QStringLiteral("Rechercher ici"),
        [this](const QString &text) {
            m_filter.change(text.isEmpty() ? AdminUsersFilterChanges{.clearSearch = true}
                                           : AdminUsersFilterChanges{.search = text});
        },
        ui::DebouncedSearchField::kDebounce, container().read(sleeperProvider));
    m_search->setObjectName(QStringLiteral("filterSearch"));
    m_search->setFixedWidth(kUserSearchWidth);
    m_reset = new ui::Button(ui::Button::Kind::Text, QStringLiteral("Réinitialiser"));
    m_reset->setObjectName(QStringLiteral("resetFilters"));
    m_reset->setIconName(QStringLiteral("filter_alt_off_outlined"));
    connect(m_reset, &QPushButton::clicked, this, [this] { m_filter.update(AdminUsersFilter()); });
    return new admin::FilterBar({m_poste, m_categorie, m_genre, m_search, m_reset});
}

QList<AdminColumn<AdminUserRow>> AdminUsersScreen::columns()
{
    using Column = AdminColumn<AdminUserRow>;
    using Cell = ui::TableColumn<AdminUserRow>;
    const auto text = [](std::optional<QString> AdminUserRow::*field) {
        return [field](const AdminUserRow &row) { return (row.*field).value_or(QString()); };
    };
    Cell name = NameCell<AdminUserRow>{.title = userNameOf,
                                       .subtitle = [](const AdminUserRow &row) { return row.email; },
                                       .avatar = [](const AdminUserRow &row) { return row.avatar; }};
    name.avatarSize = AppAvatarSize::xl;
    // The genders and the ages are short: their columns never cut them.
    const Cell genre{.minimumWidth = ui::DataTable::textColumnWidth({kMasculin, QStringLiteral("Féminin")}, true),
                     .text = text(&AdminUserRow::genre),
                     .color = [](const AdminUserRow &row,
                                 const ui::ThemeData &t) { return userGenreColor(row.genre.value_or(QString()), t); },
                     .bold = true};
    const Cell age{.kind = ui::CellKind::Badge,
                   .minimumWidth = ui::DataTable::badgeColumnWidth({userAgeText(99)}, false),
                   .text = [](const AdminUserRow &row) { return row.age ? userAgeText(*row.age) : QString(); },
                   .color = [](const AdminUserRow &, const ui::ThemeData &t) { return userAgeColor(t); }};
    return {
        Column{.label = QStringLiteral("Nom complet"), .cell = name, .flex = 4, .sortKey = QStringLiteral("nom")},
        Column{.label = QStringLiteral("Catégorie"), .cell = {.text = text(&AdminUserRow::categorie)}, .flex = 2},
        Column{.label = QStringLiteral("Genre"), .cell = genre, .flex = 2},
        Column{.label = QStringLiteral("Âge"), .cell = age, .flex = 2, .sortKey = QStringLiteral("age")},
        Column{.label = QStringLiteral("Poste"), .cell = {.text = text(&AdminUserRow::poste)}, .flex = 3},
        Column{
            .label = QStringLiteral("Équipe"), .cell = {.text = text(&AdminUserRow::equipe), .bold = true}, .flex = 3},
        Column{.label = QStringLiteral("Statut"),
               .cell = adminStatusColumn<AdminUserRow>(
                   userStatusLook,
                   adminStatusColumnWidth(AdminEntity::utilisateurs, {kUserBlockedLabel, kUserAdministratorLabel})),
               .flex = 2},
        adminManageColumn<AdminUserRow>([this](const AdminUserRow &row) { open(row.id); }),
    };
}

// The avatar, name, e-mail and status; the badges of the values there are; the post and the
// team; "Gérer" at the right.
QWidget *AdminUsersScreen::userCard(const AdminUserRow &row)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *head = new QHBoxLayout;
    head->setSpacing(AppSpacing::sm);
    head->addWidget(
        new AppAvatar(m_imageLoader.get(), row.avatar, row.fullName(), kUserCardAvatar, false, {}, content));
    auto *names = new QVBoxLayout;
    names->setSpacing(AppSpacing::hair);
    auto *name = new ElidedLabel(
        userNameOf(row), [](const ui::ThemeData &t) { return t.textTheme.titleMedium; }, content);
    name->setObjectName(QStringLiteral("userName"));
    names->addWidget(name);
    if (row.email) {
        auto *email = new ElidedLabel(
            *row.email,
            [](const ui::ThemeData &t) { return t.textTheme.bodySmall.withColor(t.textTheme.bodyMedium.color); },
            content);
        email->setObjectName(QStringLiteral("userEmail"));
        names->addWidget(email);
    }
    head->addLayout(names, 1);
    head->addWidget(adminStatusBadge(userStatusLook(row), content), 0, Qt::AlignTop);
    column->addLayout(head);

    auto *badges = new QWidget(content);
    badges->setObjectName(QStringLiteral("userBadges"));
    auto *badgeRow = new ui::WrapLayout(AppSpacing::xs, kUserBadgeLineGap, badges);
    badgeRow->setContentsMargins(0, 0, 0, 0);
    const QString genre = row.genre.value_or(QString());
    const QString categorie = row.categorie.value_or(QString());
    if (row.age)
        badgeRow->addWidget(userBadge(userAgeText(*row.age), userAgeColor, badges));
    if (!genre.isEmpty())
        badgeRow->addWidget(userBadge(
            genre, [genre](const ui::ThemeData &t) { return userGenreColor(genre, t); }, badges));
    if (!categorie.isEmpty())
        badgeRow->addWidget(userBadge(categorie, userCategoryColor, badges));
    badges->setVisible(badgeRow->count() > 0);
    column->addSpacing(AppSpacing::sm);
    column->addWidget(badges);

    column->addSpacing(AppSpacing::grid);
    column->addWidget(new InfoRow(QStringLiteral("sports_soccer_outlined"), QStringLiteral("Poste"), row.poste));
    column->addWidget(new InfoRow(QStringLiteral("groups_outlined"), QStringLiteral("Équipe"), row.equipe));

    auto *manage = new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Gérer"), content);
    manage->setObjectName(QStringLiteral("manageButton"));
    connect(manage, &QPushButton::clicked, this, [this, id = row.id] { open(id); });
    column->addWidget(manage, 0, Qt::AlignRight);

    auto *card = new SurfaceCard(content, QMargins(AppSpacing::md, AppSpacing::md, AppSpacing::md, AppSpacing::md),
                                 [this, id = row.id] { open(id); });
    card->setObjectName(QStringLiteral("userCard"));
    card->setProperty("userId", row.id);
    return card;
}

} // namespace kelza
