#include "features/admin/presentation/screens/admin_competitions_screen.h"

#include "features/admin/application/admin_providers.h"
#include "features/admin/data/admin_config.h"
#include "features/admin/presentation/widgets/admin_competition_card.h"
#include "features/admin/presentation/widgets/admin_width.h"
#include "features/admin/presentation/widgets/filter_bar.h"
#include "features/admin/presentation/widgets/filter_dropdown.h"
#include "platform/media/network_image_loader.h"
#include "platform/routing/navigation.h"
#include "platform/system/sleeper_provider.h"
#include "platform/ui/button.h"
#include "platform/ui/card_view.h"
#include "platform/ui/search_field.h"
#include "platform/ui/tokens.h"
#include "shared/paths/admin_paths.h"
#include "shared/paths/competitions_paths.h"
#include "shared/utils/football_constants.h"

namespace kelza {

namespace {

constexpr int kCompetitionsStatusWidth = 210; // kit: allow the status drop-down of the competitions
constexpr int kCompetitionsCategoryWidth = 220; // kit: allow the category drop-down of the competitions
constexpr int kCompetitionsGenderWidth = 160; // kit: allow the gender drop-down of the competitions
constexpr int kCompetitionsSearchWidth = 260; // kit: allow the search field of the competitions

QList<ui::FilterChoice<qint64>> competitionStatusChoices()
{
    QList<ui::FilterChoice<qint64>> choices{{QStringLiteral("Toutes les compétitions"), std::nullopt}};
    for (const StatusOption &option : AdminStatus::options(AdminEntity::competitions))
        choices.append({option.label, option.statut});
    return choices;
}

// The seven age categories, then "U17" and "U20".
QList<ui::FilterChoice<QString>> competitionCategoryChoices()
{
    QList<ui::FilterChoice<QString>> choices{{QStringLiteral("Toutes les catégories"), std::nullopt}};
    QStringList categories = football_constants::ageCategories();
    categories << QStringLiteral("U17") << QStringLiteral("U20");
    for (const QString &category : std::as_const(categories))
        choices.append({category, category});
    return choices;
}

QList<ui::FilterChoice<QString>> competitionGenderChoices()
{
    return {{QStringLiteral("Tous"), std::nullopt},
            {QStringLiteral("Masculin"), QStringLiteral("Masculin")},
            {QStringLiteral("Féminin"), QStringLiteral("Féminin")}};
}

} // namespace

AdminCompetitionsScreen::AdminCompetitionsScreen(ProviderContainer &container, QWidget *parent)
    : AdminScaffold(container, AdminSection::competitions, parent)
    , m_imageLoader(container.read(networkImageLoaderProvider))
    , m_list(new AdminListPage<AdminCompetitionRow>)
    , m_create(new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Créer une compétition")))
    , m_filter(this, container, adminCompetitionsFilterProvider,
               [this](const AdminCompetitionsFilter &filter) { show(filter); })
{
    const AdminCompetitionsFilter filter = m_filter.current();

    m_create->setObjectName(QStringLiteral("createCompetition"));
    m_create->setIconName(QStringLiteral("add"));
    connect(m_create, &QPushButton::clicked, this,
            [this] { Navigation(this->container()).open(competitions_paths::create()); });

    m_list->setObjectName(QStringLiteral("adminCompetitionsList"));
    m_list->setHeading(QStringLiteral("Compétitions"), QStringLiteral("Championnats et coupes de la plateforme."),
                       m_create);
    m_list->setFilters(filters(filter));
    ui::CardView *cards =
        m_list->showCards([this](const AdminCompetitionRow &row) { return competitionCard(row); }, ui::singleColumn());
    cards->setSpacing(AppSpacing::md);
    m_wideCards = isAdminWide(this);
    m_list->onPage([this](qint64 page) { m_filter.change({.page = page}); });
    m_list->watchPage(container, adminCompetitionsProvider);
    setListPage(m_list);
    show(filter);
}

void AdminCompetitionsScreen::resizeEvent(QResizeEvent *event)
{
    AdminScaffold::resizeEvent(event);
    // The cards change their form at the window's breakpoint.
    if (isAdminWide(this) != m_wideCards) {
        m_wideCards = !m_wideCards;
        m_list->rebuildCards();
    }
}

void AdminCompetitionsScreen::show(const AdminCompetitionsFilter &filter)
{
    m_status->setValue(filter.statut);
    m_category->setValue(filter.categorie);
    m_gender->setValue(filter.genre);
    m_reset->setVisible(filter.hasFilters());
    m_list->setEmptyState(QStringLiteral("emoji_events"), QStringLiteral("Aucune compétition trouvée"),
                          filter.hasFilters() ? std::optional(QStringLiteral("Modifiez ou réinitialisez les filtres."))
                                              : std::nullopt);
}

QWidget *AdminCompetitionsScreen::filters(const AdminCompetitionsFilter &filter)
{
    m_status = new admin::FilterDropdown<qint64>(
        QStringLiteral("Statut"), competitionStatusChoices(), filter.statut,
        [this](std::optional<qint64> statut) { m_filter.change({.statut = statut, .clearStatut = !statut}); },
        kCompetitionsStatusWidth);
    m_status->setObjectName(QStringLiteral("statusChoice"));
    m_category = new admin::FilterDropdown<QString>(
        QStringLiteral("Catégorie"), competitionCategoryChoices(), filter.categorie,
        [this](std::optional<QString> categorie) {
            m_filter.change({.categorie = categorie, .clearCategorie = !categorie});
        },
        kCompetitionsCategoryWidth);
    m_category->setObjectName(QStringLiteral("categoryChoice"));
    m_gender = new admin::FilterDropdown<QString>(
        QStringLiteral("Genre"), competitionGenderChoices(), filter.genre,
        [this](std::optional<QString> genre) { m_filter.change({.genre = genre, .clearGenre = !genre}); },
        kCompetitionsGenderWidth);
    m_gender->setObjectName(QStringLiteral("genderChoice"));
    m_search = new ui::DebouncedSearchField(
        filter.search, QStringLiteral("Rechercher ici"),
        [this](const QString &text) { m_filter.change({.search = text}); }, ui::DebouncedSearchField::kDebounce,
        container().read(sleeperProvider));
    m_search->setObjectName(QStringLiteral("filterSearch"));
    m_search->setFixedWidth(kCompetitionsSearchWidth);
    m_reset = new ui::Button(ui::Button::Kind::Text, QStringLiteral("Réinitialiser"));
    m_reset->setObjectName(QStringLiteral("resetFilters"));
    m_reset->setIconName(QStringLiteral("filter_alt_off"));
    // The text typed in the search field stays there; the list is fetched without it.
    connect(m_reset, &QPushButton::clicked, this, [this] { m_filter.update(AdminCompetitionsFilter()); });
    return new admin::FilterBar({m_status, m_category, m_gender, m_search, m_reset});
}

QWidget *AdminCompetitionsScreen::competitionCard(const AdminCompetitionRow &row)
{
    const qint64 id = row.id;
    AdminCompetitionCardActions actions{
        .details = [this, id] { Navigation(container()).open(competitions_paths::competition(id)); },
        .manage =
            [this, id] {
                Navigation(container()).open(admin_paths::manage(AdminEntity(AdminEntity::competitions).key(), id));
            }};
    return new AdminCompetitionCard(m_imageLoader.get(), row, m_wideCards, std::move(actions));
}

} // namespace kelza
