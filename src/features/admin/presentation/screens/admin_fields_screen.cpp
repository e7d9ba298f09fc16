#include "features/admin/presentation/screens/admin_fields_screen.h"

#include "features/admin/application/admin_providers.h"
#include "features/admin/presentation/widgets/admin_field_card.h"
#include "features/admin/presentation/widgets/admin_width.h"
#include "features/admin/presentation/widgets/filter_bar.h"
#include "features/admin/presentation/widgets/order_toggle.h"
#include "platform/media/network_image_loader.h"
#include "platform/routing/navigation.h"
#include "platform/system/sleeper_provider.h"
#include "platform/ui/button.h"
#include "platform/ui/card_view.h"
#include "platform/ui/search_field.h"
#include "platform/ui/tokens.h"
#include "shared/paths/admin_paths.h"
#include "shared/paths/fields_paths.h"

#include <algorithm>

namespace kelza {

namespace {

constexpr int kFieldsSearchWidth = 300; // kit: allow the search field of the venues
// The widest column of the grid.
constexpr int kFieldsColumnMax = 400; // kit: allow the widest column of the venues' grid

} // namespace

AdminFieldsScreen::AdminFieldsScreen(ProviderContainer &container, QWidget *parent)
    : AdminScaffold(container, AdminSection::fields, parent)
    , m_imageLoader(container.read(networkImageLoaderProvider))
    , m_opener(allowListedUrlOpener())
    , m_list(new AdminListPage<AdminFieldRow>)
    , m_add(new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Ajouter un terrain")))
    , m_filter(this, container, adminFieldsFilterProvider, [this](const AdminListFilter &filter) { show(filter); })
{
    const AdminListFilter filter = m_filter.current();

    m_add->setObjectName(QStringLiteral("addField"));
    m_add->setIconName(QStringLiteral("add"));
    // Coming back from the form does not reload the list.
    connect(m_add, &QPushButton::clicked, this, [this] { Navigation(this->container()).open(fields_paths::create()); });

    m_list->setObjectName(QStringLiteral("adminFieldsList"));
    m_list->setHeading(QStringLiteral("Terrains"), QStringLiteral("Stades et terrains enregistrés."), m_add);
    m_list->setFilters(filters(filter));
    m_list->showCards([this](const AdminFieldRow &row) { return fieldCard(row); },
                      [this](int width) { return isAdminWide(this) ? gridColumns(width) : 1; });
    fitSpacing();
    m_list->onPage([this](qint64 page) { m_filter.change({.page = page}); });
    m_list->watchPage(container, adminFieldsProvider);
    setListPage(m_list);
    show(filter);
}

void AdminFieldsScreen::setUrlOpener(UrlOpener opener)
{
    m_opener = allowListedUrlOpener(std::move(opener));
}

int AdminFieldsScreen::gridColumns(int width)
{
    // n columns of (width - gap × (n - 1)) / n each: at most the widest for n ≥ (width + gap) / (widest + gap).
    const int gap = AppSpacing::md;
    return std::max(1, (width + gap + kFieldsColumnMax + gap - 1) / (kFieldsColumnMax + gap));
}

void AdminFieldsScreen::resizeEvent(QResizeEvent *event)
{
    AdminScaffold::resizeEvent(event);
    if (isAdminWide(this) != m_wideSpacing)
        fitSpacing();
}

void AdminFieldsScreen::fitSpacing()
{
    m_wideSpacing = isAdminWide(this);
    m_list->cards()->setSpacing(m_wideSpacing ? AppSpacing::md : AppSpacing::form);
}

void AdminFieldsScreen::show(const AdminListFilter &filter)
{
    m_order->setAscending(filter.ascending);
    m_list->setEmptyState(QStringLiteral("stadium"), QStringLiteral("Aucun terrain trouvé"),
                          filter.search.isEmpty() ? std::nullopt
                                                  : std::optional(QStringLiteral("Essayez une autre recherche.")));
}

QWidget *AdminFieldsScreen::filters(const AdminListFilter &filter)
{
    m_search = new ui::DebouncedSearchField(
        filter.search, QStringLiteral("Rechercher ici"),
        [this](const QString &text) { m_filter.change({.search = text}); }, ui::DebouncedSearchField::kDebounce,
        container().read(sleeperProvider));
    m_search->setObjectName(QStringLiteral("filterSearch"));
    m_search->setFixedWidth(kFieldsSearchWidth);
    m_order =
        new admin::OrderToggle(filter.ascending, [this](bool ascending) { m_filter.change({.ascending = ascending}); });
    return new admin::FilterBar({m_search, m_order});
}

QWidget *AdminFieldsScreen::fieldCard(const AdminFieldRow &row)
{
    const QUrl maps = row.mapsUrl();
    const qint64 id = row.id;
    // The launch is not waited for, and a failure says nothing.
    AdminFieldCardActions actions{
        .locate = [this, maps] { m_opener(maps); },
        .manage =
            [this, id] {
                Navigation(container()).open(admin_paths::manage(AdminEntity(AdminEntity::terrains).key(), id));
            }};
    return new AdminFieldCard(m_imageLoader.get(), row, std::move(actions));
}

} // namespace kelza
