#pragma once

#include "features/admin/application/admin_filters.h"
#include "features/admin/data/models/admin_models.h"
#include "features/admin/presentation/widgets/admin_filter_state.h"
#include "features/admin/presentation/widgets/admin_list_page.h"
#include "features/admin/presentation/widgets/admin_scaffold.h"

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

namespace admin {
template<typename T>
class FilterDropdown;
}

// The competitions of the platform for the administrators ("/admin/competitions"): cards the
// server filters by status, category, gender and text and pages six at a time, wide cards (the
// cover on the left) on a wide window, narrow ones (the cover on top) below. Every control
// writes a new filter into adminCompetitionsFilterProvider (back to page 1), the page bar its
// page; "Réinitialiser" empties the filter but leaves the typed text in the search field. A
// card opens the competition's page or the record status editor; "Créer une compétition" the
// competition form. The filter lives as long as this page, also under a page pushed over it.
class AdminCompetitionsScreen : public AdminScaffold
{
    Q_OBJECT

public:
    explicit AdminCompetitionsScreen(ProviderContainer &container, QWidget *parent = nullptr);

    AdminListPage<AdminCompetitionRow> *list() const { return m_list; }
    admin::FilterDropdown<qint64> *statusChoice() const { return m_status; }
    admin::FilterDropdown<QString> *categoryChoice() const { return m_category; }
    admin::FilterDropdown<QString> *genderChoice() const { return m_gender; }
    ui::SearchField *searchField() const { return m_search; }
    ui::Button *resetButton() const { return m_reset; }
    ui::Button *createButton() const { return m_create; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Shows the filter written last in the drop-downs, "Réinitialiser" and the empty panel.
    void show(const AdminCompetitionsFilter &filter);
    QWidget *filters(const AdminCompetitionsFilter &filter);
    QWidget *competitionCard(const AdminCompetitionRow &row);

    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    AdminListPage<AdminCompetitionRow> *m_list;
    ui::Button *m_create;
    admin::FilterDropdown<qint64> *m_status = nullptr;
    admin::FilterDropdown<QString> *m_category = nullptr;
    admin::FilterDropdown<QString> *m_gender = nullptr;
    ui::SearchField *m_search = nullptr;
    ui::Button *m_reset = nullptr;
    // The cards' form: wide ones on a wide window.
    bool m_wideCards = false;
    AdminFilterState<AdminCompetitionsFilter> m_filter;
};

} // namespace kelza
