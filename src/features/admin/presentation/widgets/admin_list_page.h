#pragma once

#include "features/admin/data/models/admin_models.h"
#include "features/admin/presentation/widgets/admin_data_table.h"
#include "features/admin/presentation/widgets/admin_list_heading.h"
#include "features/admin/presentation/widgets/admin_list_state.h"
#include "features/admin/presentation/widgets/admin_width.h"
#include "features/admin/presentation/widgets/pagination_bar.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_container.h"
#include "platform/ui/record_list.h"
#include "platform/ui/tokens.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// A paged administration list: the kit's list template with the heading (title, subtitle, an
// action that may shrink) and the filters in its header slot; the table from a window 1000
// pixels wide (isAdminWide), cards below; the page bar under the records, fed from the page's
// counters. What shows follows AdminListState: the skeleton while the first load runs, the
// error panel with "Réessayer" (onRetry) without a page, the empty panel (both in a box 320
// high on a narrow window), else the page; a
// failure or a reload while a page is carried keeps that page, with a thin bar while it
// reloads. A page kept by a failure shows the list template's notice that it is not the
// answer to the filters of the moment, until a load succeeds; the list loads again when the
// server answers again.
//
//   AdminUsersScreen::AdminUsersScreen(ProviderContainer &container, QWidget *parent)
//       : AdminScaffold(container, AdminSection::users, parent)
//       , m_list(new AdminListPage<AdminUserRow>)
//   {
//       m_list->setHeading(u"Utilisateurs"_s, u"Gérez les comptes de la plateforme."_s);
//       m_list->setFilters(m_filters);                                  // an admin::FilterBar
//       m_list->setEmptyState(u"person_search"_s, u"Aucun utilisateur"_s, u"Modifiez vos filtres."_s);
//       AdminDataTable<AdminUserRow> *table = m_list->showTable(userColumns());
//       table->onSort([this](const QString &key) { sortBy(key); });       // write the filter, page 1
//       table->onTap([this](const AdminUserRow &u) { open(u); });
//       m_list->showCards([this](const AdminUserRow &u) { return userCard(u); }, ui::singleColumn());
//       m_list->onPage([this](qint64 page) { goToPage(page); });           // write the filter's page
//       m_list->watchPage(container, adminUsersProvider);                 // "Réessayer" invalidates it
//       setListPage(m_list);
//       ... on each new filter: m_list->setSort(filter.sort, filter.ascending);
//   }
// A list shown as cards at every width (a grid when wide): showCards alone, with a column rule.
namespace kelza {

template<typename T>
class AdminListPage : public ui::RecordList<T>
{
public:
    using Key = typename ui::RecordList<T>::Key;

    explicit AdminListPage(QWidget *parent = nullptr)
        : AdminListPage([](const T &row) { return Key(row.id); }, parent)
    { }

    explicit AdminListPage(typename ui::RecordList<T>::KeyOf key, QWidget *parent = nullptr)
        : ui::RecordList<T>(std::move(key), parent)
    {
        PaginationBar::applyRules(this->pageBar());
        this->setShowsRange(true);
        this->setPageBarWhenEmpty(true);
        this->setKeepsRecordsThroughFailures(true);
        this->followServerPages([this](qint64 page) {
            if (m_onPage)
                m_onPage(page);
        });
        QObject::connect(this, &ui::ListTemplate::wideChanged, this, [this](bool wide) { fitSkeleton(wide); });
        QObject::connect(this, &ui::ListTemplate::shown, this, [this] { fitPanel(); });
        fitSkeleton(false);
    }

    // The heading above the filters: title, one sentence, and an optional action at its right.
    AdminListHeading *setHeading(const QString &title, const QString &subtitle, QWidget *action = nullptr)
    {
        auto *heading = new AdminListHeading(title, subtitle, action);
        this->addHeader(heading, kAdminListGap);
        return heading;
    }

    // The filter strip, under the heading.
    void setFilters(QWidget *filters) { this->addHeader(filters, kAdminListGap); }

    // The records as this table on a wide window; cards (showCards) on a narrow one.
    AdminDataTable<T> *showTable(const QList<AdminColumn<T>> &columns)
    {
        auto *table = new AdminDataTable<T>(columns);
        m_table = table;
        ui::RecordList<T>::showTable(table, table->rowsModel());
        this->setTableFromWindow(kAdminWideFrom);
        return table;
    }
    AdminDataTable<T> *adminTable() const { return m_table; }

    // The order the server applied, shown by the table's header.
    void setSort(const std::optional<QString> &key, bool ascending)
    {
        if (m_table)
            m_table->setSort(key, ascending);
    }

    // A page chosen on the page bar (the current one included).
    void onPage(std::function<void(qint64 page)> onPage) { m_onPage = std::move(onPage); }
    // "Réessayer" on the error panel (and F5): the screen invalidates its list provider.
    void onRetry(std::function<void()> retry) { this->setRefresh(std::move(retry)); }

    // Shows this state of the list provider.
    void setValue(const AsyncValue<PagedResult<T>> &value)
    {
        m_state = adminListState(value);
        ui::RecordList<T>::setPageValue(value.map([](const PagedResult<T> &page) {
            return ui::ServerPage<T>{page.data, page.currentPage, page.lastPage, page.total, page.perPage};
        }));
    }
    AdminListState state() const { return m_state; }

    // Shows the states of `provider` (holding a PagedResult<T>) now and after every change;
    // "Réessayer" invalidates it. The listening ends with this widget.
    template<typename P>
    void watchPage(ProviderContainer &container, const P &provider)
    {
        onRetry([&container, provider] { container.invalidate(provider); });
        this->followServerReturns(container);
        using State = typename P::State;
        auto subscription = std::make_shared<ProviderSubscription<State>>(
            container.listen(this, provider, [this](const State &state) { setValue(state); }));
        m_subscription = subscription;
        setValue(subscription->read());
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        ui::RecordList<T>::resizeEvent(event);
        fitPanel();
    }

private:
    // Between the heading, the filters and the records.
    static constexpr int kAdminListGap = AppSpacing::form;
    // The box of the error and empty panels below the wide layout.
    static constexpr int kNarrowPanelHeight = 320; // kit: allow the administration's narrow panel box

    // The error or empty panel shown: in its box on a narrow window, the height left on a wide one.
    void fitPanel()
    {
        const auto face = this->face();
        if (face != ui::ListTemplate::Face::Error && face != ui::ListTemplate::Face::Empty)
            return;
        QWidget *panel = this->faceWidget();
        if (!panel)
            return;
        if (isAdminWide(this)) {
            panel->setMinimumHeight(0);
            panel->setMaximumHeight(QWIDGETSIZE_MAX);
        } else {
            panel->setFixedHeight(kNarrowPanelHeight);
        }
    }

    void fitSkeleton(bool wide)
    {
        if (wide)
            this->setSkeleton(7, 58, AppSpacing::grid); // kit: allow the administration table's placeholder rows
        else
            this->setSkeleton(4, 120, AppSpacing::grid); // kit: allow the administration cards' placeholders
    }

    AdminDataTable<T> *m_table = nullptr;
    AdminListState m_state = AdminListState::loading;
    std::function<void(qint64)> m_onPage;
    std::shared_ptr<void> m_subscription;
};

} // namespace kelza
