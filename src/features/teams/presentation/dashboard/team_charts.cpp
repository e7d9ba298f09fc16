#include "features/teams/presentation/dashboard/team_charts.h"

#include "features/teams/presentation/dashboard/dashboard_figures.h"
#include "platform/ui/label.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/wrap_layout.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QEasingCurve>
#include <QGraphicsLayout>
#include <QGridLayout>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QSplineSeries>
#include <QVBoxLayout>

#include <algorithm>

namespace kelza {

namespace {

constexpr int kAxisFontPixels = 10;
constexpr int kChartDotSize = 10;
constexpr int kDotGap = 6;
constexpr int kLegendGap = 10;
constexpr int kChartFillAlpha = 30;
// Bars of one month: three 6 wide, 2 apart; of one category: one per gender, 10 wide.
constexpr int kResultBarWidth = 6;
constexpr int kResultBarGap = 2;
constexpr int kGenderBarWidth = 10;
constexpr int kGenderBarGap = 3;
constexpr int kDonutBox = 170;
constexpr int kDonutEmptyBox = 120;
constexpr qreal kDonutHole = 52;
constexpr qreal kDonutThickness = 22;
constexpr int kDonutSectionGap = 3;

// Texts an axis may show once: a repeated one gets invisible marks.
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

// A chart view that writes the labels of the chart's vertical category axis itself, in
// the space reserved left of the plot: the toolkit cuts them to "…" as soon as they stand
// closer than their line height.
class ValueLabelsView : public QChartView
{
public:
    ValueLabelsView(QChart *chart, QWidget *parent)
        : QChartView(chart, parent)
    { }

    void setLabels(QCategoryAxis *axis, int space)
    {
        m_axis = axis;
        m_space = space;
        axis->setLabelsVisible(false);
        QMargins margins = chart()->margins();
        margins.setLeft(space);
        chart()->setMargins(margins);
    }

protected:
    void drawForeground(QPainter *painter, const QRectF &) override
    {
        if (!m_axis || m_axis->max() <= m_axis->min())
            return;
        const ui::TextStyle style = ui::currentTheme().textTheme.bodySmall;
        QFont font = style.font();
        font.setPixelSize(kAxisFontPixels);
        painter->save();
        painter->setFont(font);
        painter->setPen(style.color);
        const QRectF plot = chart()->plotArea();
        const qreal lineHeight = QFontMetricsF(font).height();
        for (const QString &label : m_axis->categoriesLabels()) {
            const qreal share = (m_axis->endValue(label) - m_axis->min()) / (m_axis->max() - m_axis->min());
            const qreal y = plot.bottom() - share * plot.height();
            painter->drawText(QRectF(plot.left() - m_space, y - lineHeight / 2, m_space - 6, lineHeight),
                              Qt::AlignRight | Qt::AlignVCenter, label);
        }
        painter->restore();
    }

private:
    QCategoryAxis *m_axis = nullptr;
    int m_space = 0;
};

ValueLabelsView *chartView(QChart *chart, int height, QWidget *parent)
{
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setPlotAreaBackgroundVisible(false);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(0, 8, 0, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->setAnimationDuration(150);
    chart->setAnimationEasingCurve(QEasingCurve(QEasingCurve::Linear));
    auto *view = new ValueLabelsView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::NoFrame);
    // The card shows through.
    view->viewport()->setAutoFillBackground(false);
    view->setFixedHeight(height);
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return view;
}

// The value axis from 0 to the scale's maximum, labelled at every step.
QCategoryAxis *valueAxis(const dashboard_figures::AxisScale &scale)
{
    auto *axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setStartValue(0);
    axis->setRange(0, qreal(scale.maxY));
    for (qint64 value = 0; value <= scale.maxY; value += scale.step)
        axis->append(QString::number(value), qreal(value));
    return axis;
}

// Labels in the small grey style; horizontal grid lines only; no axis line.
void styleAxes(QChart *chart, const ui::ThemeData &theme)
{
    QFont font = theme.textTheme.bodySmall.font();
    font.setPixelSize(kAxisFontPixels);
    const QColor labels = theme.textTheme.bodySmall.color;
    for (QAbstractAxis *axis : chart->axes()) {
        axis->setLabelsFont(font);
        axis->setLabelsBrush(labels);
        axis->setLineVisible(false);
        const bool vertical = axis->orientation() == Qt::Vertical;
        axis->setGridLineVisible(vertical);
        axis->setGridLineColor(theme.divider.color);
        axis->setMinorGridLineVisible(false);
        if (auto *category = qobject_cast<QCategoryAxis *>(axis); category && !vertical)
            category->setGridLineVisible(false);
    }
}

ChartColor resultColor(ResultColor which)
{
    return [which](const ui::ThemeData &theme) { return ResultColors::of(theme).*which; };
}

QWidget *legend(const QList<LegendDot *> &dots, int spacing, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new WrapLayout(spacing, 6, box);
    layout->setContentsMargins(0, 0, 0, 0);
    for (LegendDot *dot : dots)
        layout->addWidget(dot);
    return box;
}

// Keeps the bars of a group near their drawn width whatever the chart's width.
void keepGroupWidth(QChart *chart, QBarSeries *series, int groupWidth, qsizetype groups)
{
    const qreal count = qreal(std::max<qsizetype>(1, groups));
    QObject::connect(chart, &QChart::plotAreaChanged, series, [series, groupWidth, count](const QRectF &plot) {
        const qreal slot = std::max<qreal>(1, plot.width()) / count;
        series->setBarWidth(std::clamp(qreal(groupWidth) / slot, 0.05, 0.9));
    });
}

} // namespace

ResultColors ResultColors::of(const ui::ThemeData &theme)
{
    return {theme.status.success, theme.status.warning, theme.colorScheme.error};
}

QColor genderColor(const ui::ThemeData &theme, qsizetype index)
{
    switch (index % 4) {
    case 0:
        return theme.status.info;
    case 1:
        return theme.colorScheme.error;
    case 2:
        return theme.status.warning;
    default:
        return theme.textTheme.bodySmall.color;
    }
}

LegendDot::LegendDot(ChartColor color, const QString &label, QWidget *parent)
    : QWidget(parent)
    , m_color(std::move(color))
    , m_label(label)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui::onThemeChanged(this, [this] {
        updateGeometry();
        update();
    });
}

QColor LegendDot::color() const
{
    return m_color(ui::currentTheme());
}

QSize LegendDot::sizeHint() const
{
    const QFontMetrics metrics(ui::currentTheme().textTheme.bodySmall.font());
    return {kChartDotSize + kDotGap + metrics.horizontalAdvance(m_label) + 1,
            std::max(kChartDotSize, metrics.height())};
}

void LegendDot::paintEvent(QPaintEvent *)
{
    const ui::TextStyle style = ui::currentTheme().textTheme.bodySmall;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color());
    painter.drawEllipse(QRectF(0, (height() - kChartDotSize) / 2.0, kChartDotSize, kChartDotSize));
    painter.setFont(style.font());
    painter.setPen(style.color);
    painter.drawText(QRect(kChartDotSize + kDotGap, 0, width() - kChartDotSize - kDotGap, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, m_label);
}

AxisChart::AxisChart(QWidget *parent)
    : QWidget(parent)
{ }

QChart *AxisChart::chart() const
{
    return m_view->chart();
}

QChartView *AxisChart::showChart(QChart *chart, int height, int labelSpace)
{
    ValueLabelsView *view = chartView(chart, height, this);
    for (QAbstractAxis *axis : chart->axes(Qt::Vertical)) {
        if (auto *values = qobject_cast<QCategoryAxis *>(axis))
            view->setLabels(values, labelSpace);
    }
    m_view = view;
    applyTheme();
    ui::onThemeChanged(this, &AxisChart::applyTheme);
    return m_view;
}

void AxisChart::applyTheme()
{
    const ui::ThemeData &theme = ui::currentTheme();
    styleAxes(chart(), theme);
    colourSeries(theme);
    m_view->viewport()->update();
}

ResultsBarChart::ResultsBarChart(const QList<MonthResult> &months, QWidget *parent)
    : AxisChart(parent)
{
    auto *chart = new QChart;
    auto *series = new QBarSeries;
    auto *wins = new QBarSet(QStringLiteral("Victoires"));
    auto *draws = new QBarSet(QStringLiteral("Nuls"));
    auto *defeats = new QBarSet(QStringLiteral("Défaites"));
    QStringList labels;
    for (const MonthResult &month : months) {
        wins->append(qreal(month.wins));
        draws->append(qreal(month.draws));
        defeats->append(qreal(month.defeats));
        labels.append(month.shortLabel());
    }
    m_sets = {{wins, &ResultColors::win}, {draws, &ResultColors::draw}, {defeats, &ResultColors::defeat}};
    for (QBarSet *set : {wins, draws, defeats})
        set->setBorderColor(Qt::transparent);
    series->append(QList<QBarSet *>{wins, draws, defeats});
    chart->addSeries(series);
    auto *x = new QBarCategoryAxis;
    x->append(distinct(labels));
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    QCategoryAxis *y = valueAxis(dashboard_figures::resultsScale(months));
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    QChartView *view = showChart(chart, 220, 28);
    keepGroupWidth(chart, series, 3 * kResultBarWidth + 2 * kResultBarGap, months.size());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kLegendGap);
    layout->addWidget(view);
    layout->addWidget(legend({new LegendDot(resultColor(&ResultColors::win), QStringLiteral("Victoires")),
                              new LegendDot(resultColor(&ResultColors::draw), QStringLiteral("Nuls")),
                              new LegendDot(resultColor(&ResultColors::defeat), QStringLiteral("Défaites"))},
                             16, this));
}

void ResultsBarChart::colourSeries(const ui::ThemeData &theme)
{
    const ResultColors colors = ResultColors::of(theme);
    for (const auto &[set, which] : m_sets)
        set->setColor(colors.*which);
}

ResultsDonut::ResultsDonut(qint64 wins, qint64 draws, qint64 defeats, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    const qint64 total = wins + draws + defeats;
    if (total == 0) {
        auto *empty = new ui::Label(
            QStringLiteral("Aucun match joué"), [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; }, this);
        empty->setObjectName(QStringLiteral("noMatchPlayed"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setFixedHeight(kDonutEmptyBox);
        layout->addWidget(empty);
        return;
    }

    auto *chart = new QChart;
    auto *series = new QPieSeries;
    const qreal outer = kDonutHole + kDonutThickness;
    series->setPieSize(2 * outer / kDonutBox);
    series->setHoleSize(2 * kDonutHole / kDonutBox);
    const std::pair<qint64, ResultColor> sections[] = {
        {wins, &ResultColors::win}, {draws, &ResultColors::draw}, {defeats, &ResultColors::defeat}};
    for (const auto &[count, which] : sections) {
        if (count <= 0)
            continue;
        QPieSlice *slice = series->append(QString(), qreal(count));
        slice->setLabelVisible(false);
        m_slices.append({slice, which});
    }
    chart->addSeries(series);
    m_view = chartView(chart, kDonutBox, this);

    auto *centre = new QWidget(this);
    centre->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *texts = new QVBoxLayout(centre);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    texts->addStretch();
    auto *totalLabel = new ui::Label(
        QString::number(total), [](const ui::ThemeData &t) { return t.textTheme.headlineSmall.withWeight(800); },
        centre);
    totalLabel->setObjectName(QStringLiteral("donutTotal"));
    totalLabel->setAlignment(Qt::AlignHCenter);
    texts->addWidget(totalLabel);
    auto *unit = new ui::Label(
        QStringLiteral("matchs"), [](const ui::ThemeData &t) { return t.textTheme.bodySmall; }, centre);
    unit->setAlignment(Qt::AlignHCenter);
    texts->addWidget(unit);
    texts->addStretch();

    auto *box = new QGridLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_view, 0, 0);
    box->addWidget(centre, 0, 0);
    layout->addLayout(box);
    layout->addWidget(
        legend({new LegendDot(resultColor(&ResultColors::win), QString::number(wins) + QStringLiteral(" V")),
                new LegendDot(resultColor(&ResultColors::draw), QString::number(draws) + QStringLiteral(" N")),
                new LegendDot(resultColor(&ResultColors::defeat), QString::number(defeats) + QStringLiteral(" D"))},
               14, this));
    applyTheme();
    ui::onThemeChanged(this, &ResultsDonut::applyTheme);
}

QChart *ResultsDonut::chart() const
{
    return m_view ? m_view->chart() : nullptr;
}

void ResultsDonut::applyTheme()
{
    if (!m_view)
        return;
    const ui::ThemeData &theme = ui::currentTheme();
    const ResultColors colors = ResultColors::of(theme);
    for (const auto &[slice, which] : m_slices) {
        slice->setColor(colors.*which);
        // The card's surface between the sections draws the gaps.
        slice->setBorderColor(theme.card.color);
        slice->setBorderWidth(kDonutSectionGap);
    }
}

GoalsLineChart::GoalsLineChart(const QList<MonthResult> &months, ChartColor color, int height, QWidget *parent)
    : AxisChart(parent)
    , m_color(std::move(color))
{
    auto *chart = new QChart;
    auto *line = new QSplineSeries;
    // The area does not own its edge: the edge is the area's child.
    auto *area = new QAreaSeries;
    auto *upper = new QLineSeries(area);
    for (qsizetype i = 0; i < months.size(); ++i) {
        line->append(qreal(i), qreal(months.at(i).goals));
        upper->append(qreal(i), qreal(months.at(i).goals));
    }
    area->setUpperSeries(upper);
    area->setPen(Qt::NoPen);
    m_line = line;
    m_area = area;
    line->setPointsVisible(true);
    line->setMarkerSize(6);
    chart->addSeries(area);
    chart->addSeries(line);

    auto *x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const qreal last = std::max<qreal>(1, qreal(months.size() - 1));
    x->setStartValue(0);
    x->setRange(-0.25, last + 0.25);
    QStringList labels;
    QList<qreal> positions;
    for (qsizetype i = 0; i < months.size(); ++i) {
        const QString label = dashboard_figures::goalsLabelAt(months, i);
        if (label.isEmpty())
            continue;
        labels.append(label);
        positions.append(qreal(i));
    }
    labels = distinct(labels);
    for (qsizetype i = 0; i < labels.size(); ++i)
        x->append(labels.at(i), positions.at(i));
    chart->addAxis(x, Qt::AlignBottom);
    QCategoryAxis *y = valueAxis(dashboard_figures::goalsScale(months));
    chart->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries *series : {static_cast<QAbstractSeries *>(area), static_cast<QAbstractSeries *>(line)}) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(showChart(chart, height, 26));
}

void GoalsLineChart::colourSeries(const ui::ThemeData &theme)
{
    const QColor color = m_color(theme);
    QColor fill = color;
    fill.setAlpha(kChartFillAlpha);
    m_area->setBrush(fill);
    QPen pen(color, 3);
    pen.setCapStyle(Qt::RoundCap);
    m_line->setPen(pen);
}

CategoryGenderChart::CategoryGenderChart(const CategoryMatrix &matrix, const QStringList &categories, QWidget *parent)
    : AxisChart(parent)
{
    auto *chart = new QChart;
    auto *series = new QBarSeries;
    m_series = series;
    QList<LegendDot *> dots;
    for (qsizetype g = 0; g < matrix.size(); ++g) {
        const auto &[gender, counts] = matrix.at(g);
        auto *set = new QBarSet(gender);
        for (const QString &category : categories) {
            qint64 value = 0;
            for (const auto &[name, count] : counts) {
                if (name == category) {
                    value = count;
                    break;
                }
            }
            set->append(qreal(value));
        }
        set->setBorderColor(Qt::transparent);
        series->append(set);
        dots.append(new LegendDot([g](const ui::ThemeData &theme) { return genderColor(theme, g); }, gender));
    }
    chart->addSeries(series);
    auto *x = new QBarCategoryAxis;
    QStringList labels;
    for (const QString &category : categories)
        labels.append(dashboard_figures::firstWord(category));
    x->append(distinct(labels));
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    QCategoryAxis *y = valueAxis(dashboard_figures::membersScale(matrix));
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    QChartView *view = showChart(chart, 200, 24);
    const qsizetype genders = std::max<qsizetype>(1, matrix.size());
    keepGroupWidth(chart, series, int(genders * kGenderBarWidth + (genders - 1) * kGenderBarGap), categories.size());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kLegendGap);
    layout->addWidget(view);
    layout->addWidget(legend(dots, 16, this));
}

void CategoryGenderChart::colourSeries(const ui::ThemeData &theme)
{
    const QList<QBarSet *> sets = m_series->barSets();
    for (qsizetype g = 0; g < sets.size(); ++g)
        sets.at(g)->setColor(genderColor(theme, g));
}

} // namespace kelza
