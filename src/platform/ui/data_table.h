#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QVector>
#include <QWidget>

#include <functional>

class QLabel;
class QTableView;

namespace kelza::ui {

class Button;

// The rows of a table, sorted by a column and cut in pages: the view shows one page. Sorting
// orders every row, not only the page shown, and goes back to the first page.
class PagedTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    struct Column
    {
        QString title;
        int stretch = 1; // share of the table's width
        bool sortable = false;
    };

    explicit PagedTableModel(QList<Column> columns, QObject *parent = nullptr);

    const QList<Column> &columns() const { return m_columns; }

    void setPageSize(int size);
    int pageSize() const { return m_pageSize; }
    void setPage(int page);
    int page() const { return m_page; }
    int pageCount() const;
    int totalRows() const { return int(m_order.size()); }
    // The row of the data shown at `row` of the page.
    int sourceRow(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

Q_SIGNALS:
    void pagingChanged();

protected:
    // Call after the data changed: `count` rows, sorted again as before, first page.
    void resetRows(int count);
    virtual QVariant cell(int source, int column, int role) const = 0;
    virtual bool lessThan(int column, int left, int right) const = 0;

private:
    void applySort();

    QList<Column> m_columns;
    QVector<int> m_order;
    int m_pageSize = 50;
    int m_page = 0;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

// A table of records of one type: each field gives a column, its text and, when sortable,
// its order.
//
//   ui::RecordTableModel<AppUser> model({
//       {{QStringLiteral("Nom"), 2, true}, [](const AppUser &u) { return u.fullName(); }},
//       {{QStringLiteral("Email"), 3}, [](const AppUser &u) { return u.email; }},
//   });
template<typename Row>
class RecordTableModel : public PagedTableModel
{
public:
    struct Field
    {
        Column column;
        std::function<QVariant(const Row &)> display;
        // The order of a sortable column; by default the order of the displayed values.
        std::function<bool(const Row &, const Row &)> less = {};
    };

    explicit RecordTableModel(QList<Field> fields, QObject *parent = nullptr)
        : PagedTableModel(columnsOf(fields), parent)
        , m_fields(std::move(fields))
    { }

    void setRows(QList<Row> rows)
    {
        m_rows = std::move(rows);
        resetRows(int(m_rows.size()));
    }
    const QList<Row> &rows() const { return m_rows; }
    // The record shown at `row` of the page.
    const Row &recordAt(int row) const { return m_rows.at(sourceRow(row)); }

protected:
    QVariant cell(int source, int column, int role) const override
    {
        return role == Qt::DisplayRole ? m_fields.at(column).display(m_rows.at(source)) : QVariant();
    }

    bool lessThan(int column, int left, int right) const override
    {
        const Field &field = m_fields.at(column);
        if (field.less)
            return field.less(m_rows.at(left), m_rows.at(right));
        return QVariant::compare(field.display(m_rows.at(left)), field.display(m_rows.at(right))) ==
            QPartialOrdering::Less;
    }

private:
    static QList<Column> columnsOf(const QList<Field> &fields)
    {
        QList<Column> columns;
        for (const Field &field : fields)
            columns.append(field.column);
        return columns;
    }

    QList<Field> m_fields;
    QList<Row> m_rows;
};

// A table styled by the theme over a paged model: the columns share the width by their
// stretch factors, a click on a sortable header sorts, and the page bar under it moves
// between pages ("Page 2 sur 7").
class DataTable : public QWidget
{
    Q_OBJECT

public:
    explicit DataTable(PagedTableModel *model, QWidget *parent = nullptr);

    QTableView *view() const { return m_view; }
    QString pageText() const;
    Button *previousButton() const { return m_previous; }
    Button *nextButton() const { return m_next; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyStyle();
    void updatePageBar();
    void fitColumns();

    PagedTableModel *m_model;
    QTableView *m_view;
    QWidget *m_pageBar;
    Button *m_previous;
    Button *m_next;
    QLabel *m_pageLabel;
};

} // namespace kelza::ui
