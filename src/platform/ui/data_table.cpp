#include "platform/ui/data_table.h"

#include "core/constants/app_theme.h"
#include "platform/ui/button.h"
#include "platform/ui/color_math.h"
#include "platform/ui/theme_manager.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace kelza::ui {

PagedTableModel::PagedTableModel(QList<Column> columns, QObject *parent)
    : QAbstractTableModel(parent)
    , m_columns(std::move(columns))
{ }

void PagedTableModel::setPageSize(int size)
{
    beginResetModel();
    m_pageSize = qMax(1, size);
    m_page = 0;
    endResetModel();
    Q_EMIT pagingChanged();
}

void PagedTableModel::setPage(int page)
{
    page = std::clamp(page, 0, pageCount() - 1);
    if (page == m_page)
        return;
    beginResetModel();
    m_page = page;
    endResetModel();
    Q_EMIT pagingChanged();
}

int PagedTableModel::pageCount() const
{
    return qMax(1, (totalRows() + m_pageSize - 1) / m_pageSize);
}

int PagedTableModel::sourceRow(int row) const
{
    return m_order.at(m_page * m_pageSize + row);
}

int PagedTableModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return qBound(0, totalRows() - m_page * m_pageSize, m_pageSize);
}

int PagedTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant PagedTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    return cell(sourceRow(index.row()), index.column(), role);
}

QVariant PagedTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
        return m_columns.at(section).title;
    return {};
}

void PagedTableModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_columns.size() || !m_columns.at(column).sortable)
        return;
    beginResetModel();
    m_sortColumn = column;
    m_sortOrder = order;
    applySort();
    m_page = 0;
    endResetModel();
    Q_EMIT pagingChanged();
}

void PagedTableModel::resetRows(int count)
{
    beginResetModel();
    m_order.resize(count);
    std::iota(m_order.begin(), m_order.end(), 0);
    applySort();
    m_page = 0;
    endResetModel();
    Q_EMIT pagingChanged();
}

void PagedTableModel::applySort()
{
    if (m_sortColumn < 0)
        return;
    // Stable: rows that compare equal keep the data's order, in both directions.
    std::stable_sort(m_order.begin(), m_order.end(), [this](int left, int right) {
        return m_sortOrder == Qt::AscendingOrder ? lessThan(m_sortColumn, left, right)
                                                 : lessThan(m_sortColumn, right, left);
    });
}

DataTable::DataTable(PagedTableModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_view(new QTableView)
    , m_pageBar(new QWidget)
    , m_previous(Button::icon(QStringLiteral("chevron_left"), QStringLiteral("Page précédente")))
    , m_next(Button::icon(QStringLiteral("chevron_right"), QStringLiteral("Page suivante")))
    , m_pageLabel(new QLabel)
{
    m_view->setModel(model);
    m_view->viewport()->installEventFilter(this);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setShowGrid(false);
    m_view->setWordWrap(false);
    m_view->setAlternatingRowColors(false);
    m_view->verticalHeader()->hide();
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    bool sortable = false;
    for (const PagedTableModel::Column &column : model->columns())
        sortable = sortable || column.sortable;
    m_view->setSortingEnabled(sortable);
    m_view->horizontalHeader()->setSortIndicatorShown(sortable);
    m_view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);

    m_pageLabel->setTextFormat(Qt::PlainText);
    auto *bar = new QHBoxLayout(m_pageBar);
    bar->setContentsMargins(AppSpacing::md, AppSpacing::xs, AppSpacing::md, AppSpacing::xs);
    bar->addStretch();
    bar->addWidget(m_previous);
    bar->addWidget(m_pageLabel);
    bar->addWidget(m_next);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_pageBar);

    connect(m_previous, &QPushButton::clicked, this, [this] { m_model->setPage(m_model->page() - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { m_model->setPage(m_model->page() + 1); });
    connect(model, &PagedTableModel::pagingChanged, this, &DataTable::updatePageBar);
    onThemeChanged(this, &DataTable::applyStyle);
    applyStyle();
    updatePageBar();
}

QString DataTable::pageText() const
{
    return m_pageLabel->text();
}

void DataTable::updatePageBar()
{
    m_pageLabel->setText(QStringLiteral("Page %1 sur %2").arg(m_model->page() + 1).arg(m_model->pageCount()));
    m_previous->setEnabled(m_model->page() > 0);
    m_next->setEnabled(m_model->page() + 1 < m_model->pageCount());
    m_pageBar->setVisible(m_model->pageCount() > 1);
}

bool DataTable::eventFilter(QObject *watched, QEvent *event)
{
    // The viewport's width, once the scroll bar is placed, is the width to share.
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    return QWidget::eventFilter(watched, event);
}

void DataTable::fitColumns()
{
    const QList<PagedTableModel::Column> &columns = m_model->columns();
    int total = 0;
    for (const PagedTableModel::Column &column : columns)
        total += qMax(1, column.stretch);
    const int width = m_view->viewport()->width();
    int used = 0;
    for (int i = 0; i < columns.size(); ++i) {
        // The last column takes what rounding left.
        const int share = i + 1 == columns.size() ? width - used : width * qMax(1, columns[i].stretch) / total;
        m_view->setColumnWidth(i, share);
        used += share;
    }
}

void DataTable::applyStyle()
{
    const ThemeData &t = currentTheme();
    const ColorScheme &c = t.colorScheme;
    m_view->setFont(t.textTheme.bodyMedium.font());
    m_view->horizontalHeader()->setFont(t.textTheme.labelLarge.font());
    m_pageLabel->setFont(t.textTheme.labelMedium.font());
    QPalette labelPalette = m_pageLabel->palette();
    labelPalette.setColor(QPalette::WindowText, t.textTheme.labelMedium.color);
    m_pageLabel->setPalette(labelPalette);
    const auto css = [](const QColor &color) { return color.name(QColor::HexArgb); };
    m_view->setStyleSheet(QStringLiteral("QTableView { background: %1; color: %2; border: 1px solid %3; "
                                         "border-radius: %4px; selection-background-color: %5; "
                                         "selection-color: %2; }"
                                         "QTableView::item { padding: 0 %6px; border-bottom: 1px solid %3; }"
                                         "QHeaderView::section { background: %1; color: %7; border: none; "
                                         "border-bottom: 1px solid %3; padding: %8px %6px; }")
                              .arg(css(c.surface), css(c.onSurface), css(c.outlineVariant))
                              .arg(AppRadius::md)
                              .arg(css(withAlpha(c.primary, 30)))
                              .arg(AppSpacing::sm)
                              .arg(css(t.textTheme.labelLarge.color))
                              .arg(AppSpacing::xs));
}

} // namespace kelza::ui
