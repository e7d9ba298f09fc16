#include "platform/charts/plot_view.h"

#include "platform/ui/tokens.h"

#include <QCategoryAxis>
#include <QChart>
#include <QEasingCurve>
#include <QGraphicsLayout>

#include <algorithm>

namespace kelza::charts {

namespace {

constexpr int kAnimationMs = 150;
// Between a value label and the plot.
constexpr int kValueLabelGap = 6;
// The dashes of dashed grid lines: drawn and left out, in line widths.
constexpr qreal kGridDash = 4;
// The least space between two value labels, beyond their own height.
constexpr qreal kValueLabelSpacing = 4;

// Labels `axis` from 0 to `maxY` every `step`.
void labelEvery(QCategoryAxis *axis, qint64 maxY, qint64 step)
{
    for (const QString &label : axis->categoriesLabels())
        axis->remove(label);
    for (qint64 value = 0; value <= maxY; value += step)
        axis->append(QString::number(value), qreal(value));
}

} // namespace

PlotView::PlotView(QChart *chart, int height, const ValueAxis &values, QWidget *parent)
    : QChartView(chart, parent)
{
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setPlotAreaBackgroundVisible(false);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(0, AppSpacing::xs, 0, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->setAnimationDuration(kAnimationMs);
    chart->setAnimationEasingCurve(QEasingCurve(QEasingCurve::Linear));
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (QAbstractAxis *axis : chart->axes(Qt::Vertical)) {
        if (auto *category = qobject_cast<QCategoryAxis *>(axis)) {
            m_values = values.labelled ? category : nullptr;
            m_maxY = values.maxY;
            m_unit = std::max<qint64>(1, values.step);
            m_shownStep = m_unit;
            m_labelSpace = values.labelled ? values.labelSpace : 0;
            m_grid = values.grid;
            category->setLabelsVisible(false);
            QMargins margins = chart->margins();
            margins.setLeft(m_labelSpace);
            chart->setMargins(margins);
        }
    }
    // After the layout that changed the plot, not inside it.
    if (m_values)
        connect(chart, &QChart::plotAreaChanged, this, &PlotView::spaceLabels, Qt::QueuedConnection);
}

void PlotView::spaceLabels()
{
    const qreal plotHeight = chart()->plotArea().height();
    if (!m_values || plotHeight <= 0)
        return;
    const qint64 step = labelStep(m_unit, m_maxY, plotHeight, QFontMetricsF(m_font).height());
    if (step == m_shownStep)
        return;
    m_shownStep = step;
    labelEvery(m_values, m_maxY, step);
}

void PlotView::setLook(const ChartLook &look)
{
    m_font = look.axisFont;
    m_text = look.axisText;
    for (QAbstractAxis *axis : chart()->axes()) {
        axis->setLabelsFont(look.axisFont);
        axis->setLabelsBrush(look.axisText);
        axis->setLineVisible(false);
        const bool vertical = axis->orientation() == Qt::Vertical;
        axis->setGridLineVisible(vertical && m_grid != GridLines::None);
        QPen grid(look.gridLines, 1);
        if (m_grid == GridLines::Dashed)
            grid.setDashPattern({kGridDash, kGridDash});
        axis->setGridLinePen(grid);
        axis->setMinorGridLineVisible(false);
        if (auto *category = qobject_cast<QCategoryAxis *>(axis); category && !vertical)
            category->setGridLineVisible(false);
    }
    colourSeries(look);
    spaceLabels();
    viewport()->update();
}

void PlotView::drawForeground(QPainter *painter, const QRectF &)
{
    if (!m_values || m_values->max() <= m_values->min())
        return;
    painter->save();
    painter->setFont(m_font);
    painter->setPen(m_text);
    const QRectF plot = chart()->plotArea();
    const qreal lineHeight = QFontMetricsF(m_font).height();
    for (const QString &label : m_values->categoriesLabels()) {
        const qreal share = (m_values->endValue(label) - m_values->min()) / (m_values->max() - m_values->min());
        const qreal y = plot.bottom() - share * plot.height();
        painter->drawText(
            QRectF(plot.left() - m_labelSpace, y - lineHeight / 2, m_labelSpace - kValueLabelGap, lineHeight),
            Qt::AlignRight | Qt::AlignVCenter, label);
    }
    painter->restore();
}

QCategoryAxis *valueAxis(const ValueAxis &values)
{
    auto *axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setStartValue(0);
    axis->setRange(0, qreal(values.maxY));
    labelEvery(axis, values.maxY, std::max<qint64>(1, values.step));
    return axis;
}

qint64 labelStep(qint64 unit, qint64 maxY, qreal plotHeight, qreal labelHeight)
{
    if (maxY <= 0 || plotHeight <= 0)
        return unit;
    const qreal least = labelHeight + kValueLabelSpacing;
    const qreal unitPixels = plotHeight * qreal(unit) / qreal(maxY);
    // 1, 2, 5, 10, 20, 50… units, up to the whole axis.
    for (qint64 decade = 1;; decade *= 10) {
        for (const qint64 factor : {1, 2, 5}) {
            const qint64 units = factor * decade;
            if (unitPixels * qreal(units) >= least || units * unit >= maxY)
                return units * unit;
        }
    }
}

QStringList distinct(const QStringList &labels)
{
    QStringList result;
    for (const QString &label : labels) {
        QString unique = label;
        while (result.contains(unique))
            unique += QChar(0x200B);
        result.append(unique);
    }
    return result;
}

} // namespace kelza::charts
