#include "platform/ui/lazy_view.h"

#include <QEvent>
#include <QScrollBar>

namespace kelza::ui {

LazyView::LazyView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
}

void LazyView::setDelegate(Factory create, Binder bind)
{
    qDeleteAll(m_live);
    qDeleteAll(m_spare);
    m_live.clear();
    m_spare.clear();
    m_created = 0;
    m_create = std::move(create);
    m_bind = std::move(bind);
    layoutItems();
}

void LazyView::setCount(int count)
{
    m_count = qMax(0, count);
    updateScrollRange();
    rebindAll();
}

void LazyView::setItemHeight(int height)
{
    m_itemHeight = qMax(1, height);
    updateScrollRange();
    layoutItems();
}

void LazyView::setSpacing(int spacing)
{
    m_spacing = qMax(0, spacing);
    updateScrollRange();
    layoutItems();
}

void LazyView::setPadding(const QMargins &padding)
{
    m_padding = padding;
    updateScrollRange();
    layoutItems();
}

int LazyView::columns() const
{
    return qMax(1, columnsFor(viewport()->width() - m_padding.left() - m_padding.right()));
}

int LazyView::rowCount() const
{
    const int cols = columns();
    return (m_count + cols - 1) / cols;
}

int LazyView::contentHeight() const
{
    const int rows = rowCount();
    return m_padding.top() + m_padding.bottom() + rows * m_itemHeight + qMax(0, rows - 1) * m_spacing;
}

void LazyView::updateScrollRange()
{
    QScrollBar *bar = verticalScrollBar();
    bar->setRange(0, qMax(0, contentHeight() - viewport()->height()));
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(qMax(1, m_itemHeight / 2));
}

std::pair<int, int> LazyView::visibleRange() const
{
    if (m_count == 0 || viewport()->height() <= 0)
        return {0, -1};
    const int stride = m_itemHeight + m_spacing;
    const int top = verticalScrollBar()->value() - m_padding.top();
    const int bottom = top + viewport()->height();
    const int firstRow = qMax(0, top / stride);
    const int lastRow = qMin(rowCount() - 1, qMax(0, bottom) / stride);
    const int cols = columns();
    return {firstRow * cols, qMin(m_count - 1, (lastRow + 1) * cols - 1)};
}

QWidget *LazyView::takeWidget()
{
    if (!m_spare.isEmpty())
        return m_spare.takeLast();
    ++m_created;
    return m_create(viewport());
}

void LazyView::layoutItems()
{
    // A hidden view has no final size yet: it makes its widgets once shown.
    if (!m_create || !isVisible())
        return;
    const auto [first, last] = visibleRange();
    for (auto it = m_live.begin(); it != m_live.end();) {
        if (it.key() < first || it.key() > last) {
            it.value()->hide();
            m_spare.append(it.value());
            it = m_live.erase(it);
        } else {
            ++it;
        }
    }
    const int cols = columns();
    const int innerWidth = viewport()->width() - m_padding.left() - m_padding.right();
    const int cellWidth = (innerWidth - (cols - 1) * m_spacing) / cols;
    const int scroll = verticalScrollBar()->value();
    for (int index = first; index <= last; ++index) {
        QWidget *item = m_live.value(index);
        if (!item) {
            item = takeWidget();
            m_bind(item, index);
            m_live.insert(index, item);
        }
        const int row = index / cols;
        const int col = index % cols;
        item->setGeometry(m_padding.left() + col * (cellWidth + m_spacing),
                          m_padding.top() + row * (m_itemHeight + m_spacing) - scroll, cellWidth, m_itemHeight);
        item->show();
    }
}

void LazyView::rebind(int index)
{
    if (QWidget *item = m_live.value(index))
        m_bind(item, index);
}

void LazyView::rebindAll()
{
    for (QWidget *item : std::as_const(m_live)) {
        item->hide();
        m_spare.append(item);
    }
    m_live.clear();
    layoutItems();
}

void LazyView::scrollToIndex(int index)
{
    const int row = qBound(0, index, qMax(0, m_count - 1)) / columns();
    verticalScrollBar()->setValue(m_padding.top() + row * (m_itemHeight + m_spacing));
}

int LazyView::indexOf(const QWidget *widget) const
{
    for (auto it = m_live.cbegin(); it != m_live.cend(); ++it) {
        if (it.value() == widget)
            return it.key();
    }
    return -1;
}

QSize LazyView::sizeHint() const
{
    return {320, qMin(contentHeight(), 480)};
}

void LazyView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    layoutItems();
}

void LazyView::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    updateScrollRange();
    layoutItems();
}

void LazyView::scrollContentsBy(int, int)
{
    layoutItems();
}

bool LazyView::viewportEvent(QEvent *event)
{
    // The items are child widgets: the viewport itself has nothing to paint.
    if (event->type() == QEvent::Paint)
        return true;
    return QAbstractScrollArea::viewportEvent(event);
}

LazyList::LazyList(QWidget *parent)
    : LazyView(parent)
{ }

int LazyList::columnsFor(int) const
{
    return 1;
}

LazyGrid::LazyGrid(int maxCellWidth, QWidget *parent)
    : LazyView(parent)
    , m_maxCellWidth(qMax(1, maxCellWidth))
{ }

void LazyGrid::setMaxCellWidth(int width)
{
    m_maxCellWidth = qMax(1, width);
    updateGeometry();
    rebindAll();
}

int LazyGrid::columnsFor(int viewportWidth) const
{
    // As in a grid with a maximum cell extent: the fewest columns keeping cells under it.
    return qMax(1, (viewportWidth + m_maxCellWidth - 1) / m_maxCellWidth);
}

} // namespace kelza::ui
