#pragma once

#include "features/admin/application/admin_filters.h"
#include "features/admin/data/models/admin_models.h"
#include "features/admin/presentation/widgets/admin_filter_state.h"
#include "features/admin/presentation/widgets/admin_list_page.h"
#include "features/admin/presentation/widgets/admin_scaffold.h"
#include "shared/widgets/url_opener.h"

#include <memory>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

namespace ui {
class Button;
class SearchField;
} // namespace ui

namespace admin {
class OrderToggle;
}

// The venues of the platform for the administrators ("/admin/fields"): cards the server
// searches, orders by name and pages, in a grid on a wide window and one under the other on a
// narrow one. The search and the order switch write a new filter into
// adminFieldsFilterProvider (back to page 1), the page bar its page. "Localiser" opens the
// venue in a web maps search, "Gérer" in the record status editor, "Ajouter un terrain" the
// venue form. The filter lives as long as this page, also under a page pushed over it.
class AdminFieldsScreen : public AdminScaffold
{
    Q_OBJECT

public:
    explicit AdminFieldsScreen(ProviderContainer &container, QWidget *parent = nullptr);

    // Replaces the desktop's URL handler (tests); kept behind the allow-list.
    void setUrlOpener(UrlOpener opener);

    // The fewest columns, 16 apart, that keep each column of `width` at most 400 wide.
    static int gridColumns(int width);

    AdminListPage<AdminFieldRow> *list() const { return m_list; }
    ui::SearchField *searchField() const { return m_search; }
    admin::OrderToggle *orderToggle() const { return m_order; }
    ui::Button *addButton() const { return m_add; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Shows the filter written last in the order switch and the empty panel.
    void show(const AdminListFilter &filter);
    QWidget *filters(const AdminListFilter &filter);
    QWidget *fieldCard(const AdminFieldRow &row);
    // The gap between the cards: across and down the grid, under each card of the column.
    void fitSpacing();

    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    UrlOpener m_opener;
    AdminListPage<AdminFieldRow> *m_list;
    ui::Button *m_add;
    // Whether the cards are spaced as a grid's.
    bool m_wideSpacing = false;
    ui::SearchField *m_search = nullptr;
    admin::OrderToggle *m_order = nullptr;
    AdminFilterState<AdminListFilter> m_filter;
};

} // namespace kelza
