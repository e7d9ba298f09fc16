#pragma once

#include "features/admin/application/admin_filters.h"
#include "features/admin/data/models/admin_models.h"
#include "features/admin/presentation/widgets/admin_filter_state.h"
#include "features/admin/presentation/widgets/admin_list_page.h"
#include "features/admin/presentation/widgets/admin_scaffold.h"

#include <memory>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

namespace ui {
class SearchField;
}

namespace admin {
class OrderToggle;
}

// Every team of the platform for the administrators ("/admin/teams"): a list the server
// searches, orders by name and pages, as a table on a wide window and as cards on a narrow
// one. The search, the order switch, the "Équipe" header and the page bar write a new filter
// into adminTeamsFilterProvider, which fetches again (back to page 1 but for a page change).
// A team opens on its own page; "Gérer" opens it in the record status editor; "Créer mon
// équipe" opens the team form. The filter lives as long as this page, also under a page
// pushed over it.
class AdminTeamsScreen : public AdminScaffold
{
    Q_OBJECT

public:
    explicit AdminTeamsScreen(ProviderContainer &container, QWidget *parent = nullptr);

    AdminListPage<AdminTeamRow> *list() const { return m_list; }
    ui::SearchField *searchField() const { return m_search; }
    admin::OrderToggle *orderToggle() const { return m_order; }

private:
    // Shows the filter written last in the order switch, the table's header and the empty panel.
    void show(const AdminListFilter &filter);
    void openTeam(qint64 id);
    void manage(qint64 id);

    QWidget *filters(const AdminListFilter &filter);
    QList<AdminColumn<AdminTeamRow>> columns();
    QWidget *teamCard(const AdminTeamRow &row);

    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    AdminListPage<AdminTeamRow> *m_list;
    ui::SearchField *m_search = nullptr;
    admin::OrderToggle *m_order = nullptr;
    AdminFilterState<AdminListFilter> m_filter;
};

} // namespace kelza
