#include "shared/widgets/columns_layout.h"

#include <QWidget>

namespace kelza {

ColumnsLayout::ColumnsLayout(std::function<int(int)> columnsFor, int spacing, int rowGap, QWidget *parent)
    : QLayout(parent)
    , m_columnsFor(std::move(columnsFor))
    , m_spacing(spacing)
    , m_rowGap(rowGap)
{
    setContentsMargins(0, 0, 0, 0);
}

ColumnsLayout::~ColumnsLayout()
{
    qDeleteAll(m_items);
}

void ColumnsLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

int ColumnsLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *ColumnsLayout::itemAt(int index) const
{
    return m_items.value(index);
}

QLayoutItem *ColumnsLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

Qt::Orientations ColumnsLayout::expandingDirections() const
{
    return Qt::Horizontal;
}

bool ColumnsLayout::hasHeightForWidth() const
{
    return true;
}

int ColumnsLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize ColumnsLayout::sizeHint() const
{
    return minimumSize();
}

QSize ColumnsLayout::minimumSize() const
{
    int width = 0;
    for (const QLayoutItem *item : m_items)
        width = qMax(width, item->minimumSize().width());
    return QSize(width, 0);
}

void ColumnsLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int ColumnsLayout::arrange(const QRect &rect, bool apply) const
{
    const int columns = columnsFor(rect.width());
    const int cellWidth = qMax(0, (rect.width() - m_spacing * (columns - 1)) / columns);
    int y = rect.y();
    int rowCount = 0;
    for (qsizetype first = 0; first < m_items.size(); first += columns) {
        const qsizetype last = qMin(first + columns, m_items.size());
        int rowHeight = 0;
        for (qsizetype i = first; i < last; ++i) {
            const QLayoutItem *item = m_items.at(i);
            const int height = item->hasHeightForWidth() ? item->heightForWidth(cellWidth) : item->sizeHint().height();
            rowHeight = qMax(rowHeight, height);
        }
        if (rowCount > 0)
            y += m_spacing;
        if (apply) {
            for (qsizetype i = first; i < last; ++i) {
                const int column = int(i - first);
                m_items.at(i)->setGeometry(QRect(rect.x() + column * (cellWidth + m_spacing), y, cellWidth, rowHeight));
            }
        }
        y += rowHeight;
        ++rowCount;
    }
    if (rowCount > 0)
        y += m_rowGap;
    return y - rect.y();
}

} // namespace kelza
