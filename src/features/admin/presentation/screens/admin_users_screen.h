#pragma once

#include "features/admin/application/admin_filters.h"
#include "features/admin/data/models/admin_models.h"
#include "features/admin/presentation/widgets/admin_filter_state.h"
#include "features/admin/presentation/widgets/admin_list_page.h"
#include "features/admin/presentation/widgets/admin_scaffold.h"
#include "features/admin/presentation/widgets/filter_dropdown.h"

#include <QString>

#include <memory>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

namespace ui {
class Button;
class SearchField;
} // namespace ui

// The administrators' directory of every account of the platform ("/admin/users"): a list the
// server filters by post, category, gender and a search, sorts by name or age and pages, as a
// table on a wide window and as cards on a narrow one. Every control writes a new filter into
// adminUsersFilterProvider, which fetches again (back to page 1 but for a page change). An
// account opens in the record status editor. The filter lives as long as this page, also
// under a page pushed over it.
class AdminUsersScreen : public AdminScaffold
{
    Q_OBJECT

public:
    explicit AdminUsersScreen(ProviderContainer &container, QWidget *parent = nullptr);

    AdminListPage<AdminUserRow> *list() const { return m_list; }
    admin::FilterDropdown<QString> *posteFilter() const { return m_poste; }
    admin::FilterDropdown<QString> *categorieFilter() const { return m_categorie; }
    admin::FilterDropdown<QString> *genreFilter() const { return m_genre; }
    ui::SearchField *searchField() const { return m_search; }
    ui::Button *resetButton() const { return m_reset; }

private:
    // Shows the filter written last in the controls, the table's header and the empty panel.
    void show(const AdminUsersFilter &filter);
    void sortBy(const QString &key);
    void open(qint64 id);

    QWidget *filters(const AdminUsersFilter &filter);
    QList<AdminColumn<AdminUserRow>> columns();
    QWidget *userCard(const AdminUserRow &row);

    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    AdminListPage<AdminUserRow> *m_list;
    admin::FilterDropdown<QString> *m_poste = nullptr;
    admin::FilterDropdown<QString> *m_categorie = nullptr;
    admin::FilterDropdown<QString> *m_genre = nullptr;
    ui::SearchField *m_search = nullptr;
    ui::Button *m_reset = nullptr;
    AdminFilterState<AdminUsersFilter> m_filter;
};

} // namespace kelza
