/*
 * Turns monthly results, match totals and member counts into a bar, ring or line chart, with a
 * legend for all but the goals line. Each constructor fills a plain data struct, takes its value
 * axis, where there is one, from dashboard_figures, and gives the struct to the chart maker. The
 * chart that comes back goes through lookFollowingTheme(), which hands it a list of colours.
 * Series and colours are matched by position alone, so both lists must be built in the same order
 * and length.
 */
#include "features/teams/presentation/dashboard/team_charts.h"

#include "features/teams/presentation/dashboard/dashboard_figures.h"
#include "platform/ui/chart_loader.h"
#include "platform/ui/chart_look.h"
#include "platform/ui/label.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"
#include "platform/ui/wrap_layout.h"
#include "shared/widgets/chart_legend.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace kelza {

namespace {

constexpr int kLegendGap = AppSpacing::grid;
// Bars of one month: three 6 wide, 2 apart; of one category: one per gender, 10 wide.
constexpr int kResultBarWidth = 6; // kit: allow a bar of the results chart
constexpr int kResultBarGap = AppSpacing::hair;
constexpr int kGenderBarWidth = 10; // kit: allow a bar of the genders chart
constexpr int kGenderBarGap = 3; // kit: allow between the bars of one category
constexpr int kDonutBox = 170;
constexpr int kDonutEmptyBox = 120; // kit: allow the ring's box without data
constexpr qreal kDonutHole = 52;
constexpr qreal kDonutThickness = 22;
constexpr int kDonutSectionGap = 3; // kit: allow between the parts of the ring

// The colours of a chart's series in a theme.
using SeriesColors = std::function<QList<QColor>(const ui::ThemeData &theme)>;

// Gives the chart the kit's look with the colours of `series`, in the current theme and
// after every theme change; returns its widget.
QWidget *lookFollowingTheme(charts::Chart *chart, SeriesColors series)
{
    // The picker is moved into the closure because it runs again at later theme changes, after
    // this call has returned.
    return ui::followTheme(chart, [series = std::move(series)](const ui::ThemeData &theme) {
        return ui::chartLook(theme, series(theme));
    });
}

ChartColor resultColor(ResultColor which)
{
    // Only the choice of member is captured, not a colour: the lookup waits for the theme passed
    // in, so a legend dot can follow a theme change.
    return [which](const ui::ThemeData &theme) { return ResultColors::of(theme).*which; };
}

// The result colours, in the order `which` names them.
SeriesColors resultSeries(QList<ResultColor> which)
{
    return [which = std::move(which)](const ui::ThemeData &theme) {
        const ResultColors colors = ResultColors::of(theme);
        QList<QColor> series;
        for (const ResultColor result : which)
            series.append(colors.*result);
        return series;
    };
}

charts::ValueAxis valueAxis(const dashboard_figures::AxisScale &scale, int labelSpace)
{
    return {.maxY = scale.maxY, .step = scale.step, .labelSpace = labelSpace};
}

// The chart above its legend.
void stackWithLegend(QWidget *owner, QWidget *chart, QWidget *legend)
{
    auto *layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kLegendGap);
    layout->addWidget(chart);
    layout->addWidget(legend);
}

} // namespace

ResultColors ResultColors::of(const ui::ThemeData &theme)
{
    return {theme.status.success, theme.status.warning, theme.colorScheme.error};
}

QColor genderColor(const ui::ThemeData &theme, qsizetype index)
{
    // Index 4 wraps to 0 and gets the first gender's colour again. The remainder 3 has no case of
    // its own and takes the default.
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

ResultsBarChart::ResultsBarChart(const QList<MonthResult> &months, QWidget *parent)
    : QWidget(parent)
{
    // The three empty sets must exist before the loop, which writes to them by index. A group is
    // as wide as its bars and the gaps between them: three bars of 6 make 18, plus two gaps.
    charts::BarChartData data{.sets = {{}, {}, {}},
                              .axis = valueAxis(dashboard_figures::resultsScale(months), 28),
                              .groupWidth = 3 * kResultBarWidth + 2 * kResultBarGap,
                              .height = 220};
    for (const MonthResult &month : months) {
        data.categories.append(month.shortLabel());
        data.sets[0].append(qreal(month.wins));
        data.sets[1].append(qreal(month.draws));
        data.sets[2].append(qreal(month.defeats));
    }
    QWidget *chart = lookFollowingTheme(ui::chartMaker().bars(data, this),
                                        resultSeries({&ResultColors::win, &ResultColors::draw, &ResultColors::defeat}));
    stackWithLegend(this, chart,
                    chartLegend({new LegendDot(resultColor(&ResultColors::win), QStringLiteral("Victoires")),
                                 new LegendDot(resultColor(&ResultColors::draw), QStringLiteral("Nuls")),
                                 new LegendDot(resultColor(&ResultColors::defeat), QStringLiteral("Défaites"))},
                                16, this));
}

ResultsDonut::ResultsDonut(qint64 wins, qint64 draws, qint64 defeats, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpacing::xs);
    const qint64 total = wins + draws + defeats;
    // Without matches the constructor ends in this branch, before the chart maker is asked for
    // anything.
    if (total == 0) {
        auto *empty = new ui::Label(
            QStringLiteral("Aucun match joué"), [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; }, this);
        empty->setObjectName(QStringLiteral("noMatchPlayed"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setFixedHeight(kDonutEmptyBox);
        layout->addWidget(empty);
        return;
    }

    charts::RingChartData data{
        .box = kDonutBox, .hole = kDonutHole, .thickness = kDonutThickness, .gap = kDonutSectionGap};
    QList<ResultColor> drawn;
    const std::pair<qint64, ResultColor> sections[] = {
        {wins, &ResultColors::win}, {draws, &ResultColors::draw}, {defeats, &ResultColors::defeat}};
    // A zero count gets neither a section nor a colour, which keeps the two lists in step. With 4
    // wins, 0 draws and 2 defeats the ring has sections 4 and 2 in the win and defeat colours; a
    // fixed list of three would give the defeats the draw colour.
    for (const auto &[count, which] : sections) {
        if (count <= 0)
            continue;
        data.sections.append(qreal(count));
        drawn.append(which);
    }
    QWidget *ring = lookFollowingTheme(ui::chartMaker().ring(data, this), resultSeries(drawn));

    auto *centre = new QWidget(this);
    // This widget covers the ring, so mouse events must pass through it to reach the chart below.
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
    // Both widgets share one grid cell and so overlap. The texts lie on top because `centre`
    // became a child after the ring.
    box->addWidget(ring, 0, 0);
    box->addWidget(centre, 0, 0);
    layout->addLayout(box);
    // The legend uses the full counts, so a result left out of the ring still shows here, as "0 N"
    // for no draws.
    layout->addWidget(chartLegend(
        {new LegendDot(resultColor(&ResultColors::win), QString::number(wins) + QStringLiteral(" V")),
         new LegendDot(resultColor(&ResultColors::draw), QString::number(draws) + QStringLiteral(" N")),
         new LegendDot(resultColor(&ResultColors::defeat), QString::number(defeats) + QStringLiteral(" D"))},
        14, this));
}

GoalsLineChart::GoalsLineChart(const QList<MonthResult> &months, ChartColor color, int height, QWidget *parent)
    : QWidget(parent)
{
    charts::LineChartData data{.axis = valueAxis(dashboard_figures::goalsScale(months), 26), .height = height};
    for (qsizetype i = 0; i < months.size(); ++i) {
        data.values.append(qreal(months.at(i).goals));
        const QString label = dashboard_figures::goalsLabelAt(months, i);
        // A label carries the index of its point, so skipped months cause no shift: four months
        // give labels at 0 and 2 under values at 0 to 3.
        if (!label.isEmpty())
            data.labels.append({label, qreal(i)});
    }
    QWidget *chart =
        lookFollowingTheme(ui::chartMaker().line(data, this),
                           [color = std::move(color)](const ui::ThemeData &theme) { return QList{color(theme)}; });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(chart);
}

CategoryGenderChart::CategoryGenderChart(const CategoryMatrix &matrix, const QStringList &categories, QWidget *parent)
    : QWidget(parent)
{
    // Counting at least one gender gives an empty matrix a width of 10 and not 0 * 10 - 3 = -3.
    // Three genders give 3 * 10 + 2 * 3 = 36.
    const qsizetype genders = std::max<qsizetype>(1, matrix.size());
    charts::BarChartData data{.axis = valueAxis(dashboard_figures::membersScale(matrix), 24),
                              .groupWidth = int(genders * kGenderBarWidth + (genders - 1) * kGenderBarGap),
                              .height = 200};
    for (const QString &category : categories)
        data.categories.append(dashboard_figures::firstWord(category));
    QList<LegendDot *> dots;
    for (qsizetype g = 0; g < matrix.size(); ++g) {
        const auto &[gender, counts] = matrix.at(g);
        QList<qreal> values;
        // Values follow the order of `categories`, not that of the counts. A category the gender
        // lacks gives 0, which keeps every set as long as the label list; of two entries with the
        // same name the first counts. Entries outside `categories` are not drawn.
        for (const QString &category : categories) {
            qint64 value = 0;
            for (const auto &[name, count] : counts) {
                if (name == category) {
                    value = count;
                    break;
                }
            }
            values.append(qreal(value));
        }
        data.sets.append(values);
        // `g` is copied, as the picker can run after the loop has ended. The same index colours
        // this gender's bars below, so dot and bars agree.
        dots.append(new LegendDot([g](const ui::ThemeData &theme) { return genderColor(theme, g); }, gender));
    }
    // The count is copied out so that the closure holds no reference to `matrix`, which may be
    // gone at the next theme change.
    const qsizetype sets = matrix.size();
    QWidget *chart = lookFollowingTheme(ui::chartMaker().bars(data, this), [sets](const ui::ThemeData &theme) {
        QList<QColor> series;
        for (qsizetype g = 0; g < sets; ++g)
            series.append(genderColor(theme, g));
        return series;
    });
    stackWithLegend(this, chart, chartLegend(dots, 16, this));
}

} // namespace kelza
