#pragma once

#include "features/admin/presentation/widgets/admin_column.h"
#include "platform/ui/data_table.h"
#include "platform/ui/table_model.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// The table of an administration list: the kit's table over columns of AdminColumn, rows in
// the server's order (never sorted here). The header shows the order the server applied
// (setSort: the active column in the accent colour with its arrow, the other sortable ones
// with a grey double arrow) and reports the key of a tapped sortable header (onSort); the
// owner writes its new filter, and shows the order once applied. A click or Enter on a row
// calls onTap; a button in a cell acts on its own.
//
//   auto *table = new AdminDataTable<AdminUserRow>(userColumns());
//   table->onSort([this](const QString &key) { sortBy(key); });   // same key: other direction
//   table->onTap([this](const AdminUserRow &u) { openUser(u.id); });
//   table->setSort(filter.sort, filter.ascending);
//   table->setRows(page.data);
// Inside AdminListPage use its showTable(columns), which makes this table.
namespace kelza {

template<typename T>
class AdminDataTable : public ui::DataTable
{
public:
    explicit AdminDataTable(const QList<AdminColumn<T>> &columns, QWidget *parent = nullptr)
        : AdminDataTable(new ui::RecordTableModel<T>(tableColumns(columns)), columns, parent)
    { }

    ui::RecordTableModel<T> *rowsModel() const { return m_rows; }
    const QList<AdminColumn<T>> &columns() const { return m_columns; }

    void setRows(QList<T> rows) { m_rows->setRows(std::move(rows)); }

    // The order the server applied: the column of `key` (none: no active column), ascending or not.
    void setSort(const std::optional<QString> &key, bool ascending)
    {
        int active = -1;
        for (int i = 0; key && i < m_columns.size(); ++i)
            if (m_columns.at(i).sortKey == *key)
                active = i;
        setSortIndicator(active, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    }

    void onSort(std::function<void(const QString &key)> sort) { m_onSort = std::move(sort); }
    void onTap(std::function<void(const T &row)> tap) { m_onTap = std::move(tap); }

private:
    AdminDataTable(ui::RecordTableModel<T> *model, const QList<AdminColumn<T>> &columns, QWidget *parent)
        : ui::DataTable(model, parent)
        , m_rows(model)
        , m_columns(columns)
    {
        model->setParent(this);
        setSortGlyphAfterLabel(true);
        QObject::connect(this, &ui::DataTable::sortRequested, this, [this](int column, Qt::SortOrder) {
            const std::optional<QString> key = m_columns.value(column).sortKey;
            if (key && m_onSort)
                m_onSort(*key);
        });
        QObject::connect(this, &ui::DataTable::rowActivated, this, [this](int row) {
            if (row < 0 || row >= m_rows->rowCount() || !m_onTap)
                return;
            // Copied: the receiver may give the table other rows.
            const T record = m_rows->rowAt(row);
            m_onTap(record);
        });
    }

    static QList<ui::TableColumn<T>> tableColumns(const QList<AdminColumn<T>> &columns)
    {
        QList<ui::TableColumn<T>> table;
        table.reserve(columns.size());
        for (const AdminColumn<T> &column : columns)
            table.append(column.tableColumn());
        return table;
    }

    ui::RecordTableModel<T> *m_rows;
    QList<AdminColumn<T>> m_columns;
    std::function<void(const QString &)> m_onSort;
    std::function<void(const T &)> m_onTap;
};

} // namespace kelza
