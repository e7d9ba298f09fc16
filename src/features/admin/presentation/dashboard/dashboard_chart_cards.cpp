#include "features/admin/presentation/dashboard/dashboard_chart_cards.h"

#include "features/admin/application/admin_dashboard_charts.h"
#include "features/admin/presentation/dashboard/dashboard_card.h"
#include "features/admin/presentation/dashboard/dashboard_tones.h"
#include "platform/ui/chart_loader.h"
#include "platform/ui/chart_look.h"
#include "platform/ui/color_math.h"
#include "platform/ui/label.h"
#include "platform/ui/series_colours.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kResultsChartHeight = 240; // kit: allow the results chart's height
constexpr int kGoalsChartHeight = 220; // kit: allow the goals chart's height
constexpr int kSummaryChartHeight = 130; // kit: allow the summary's line
constexpr int kPlansChartBox = 180; // kit: allow the plans ring's box
constexpr int kPerformanceChartHeight = 180; // kit: allow the performance chart's height
constexpr int kMonthLabelWidth = 28; // kit: allow the month charts' value labels
constexpr int kPerformanceLabelWidth = 30; // kit: allow the performance chart's value labels
// Bars of a month: three 12 wide, 4 apart; of the goals, one 22 wide.
constexpr int kResultsGroupWidth = 3 * 12 + 2 * 4;
constexpr int kGoalsGroupWidth = 22; // kit: allow the goals bar
constexpr qreal kRingHole = 46;
constexpr qreal kRingThickness = 26;
constexpr int kRingGap = 3; // kit: allow the gap between ring sections
constexpr int kPlanLineMargin = 3; // kit: allow the space round a plan's line
constexpr int kAxisPixels = 11;
constexpr int kSummaryAxisPixels = 10;
constexpr int kSummaryAxisAlpha = 153; // 60 %
constexpr int kSummaryCaptionAlpha = 179; // 70 %
constexpr int kSummaryAreaAlpha = 50;
constexpr int kPerformanceAreaAlpha = 30;
// The goals' gradient ends in the deep green of the brand's first initials gradient.
constexpr qsizetype kDeepGreenGradient = 0;

// The month charts' look: axis labels in the muted grey at 11 pixels, weight 600.
charts::ChartLook monthLook(const ui::ThemeData &theme, QList<QColor> series)
{
    charts::ChartLook look = ui::chartLook(theme, std::move(series));
    look.axisFont = theme.textTheme.bodySmall.withSize(kAxisPixels).withWeight(600).font();
    look.axisText = admin_dashboard::toneColor(admin_dashboard::Tone::Grey, theme);
    return look;
}

// The colour of the plan at `position` of the whole list: the plans' palette, then further
// colours of their own past its end.
QColor planColour(qsizetype position, const ui::ThemeData &theme)
{
    QList<QColor> palette;
    for (const admin_dashboard::Tone tone : admin_charts::kPlanPalette)
        palette.append(admin_dashboard::toneColor(tone, theme));
    return ui::seriesColour(palette, position);
}

charts::ValueAxis monthAxis(const admin_charts::Axis &axis, int labelSpace)
{
    return {.maxY = axis.maxY, .step = axis.step, .labelSpace = labelSpace, .grid = charts::GridLines::Dashed};
}

QWidget *centredText(const QString &text, int height, const QString &name)
{
    auto *label = new ui::Label(text, [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; });
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFixedHeight(height);
    return label;
}

DashboardCard *chartCard(DashboardCard::Parts parts, const QString &name)
{
    auto *card = new DashboardCard(std::move(parts));
    card->setObjectName(name);
    return card;
}

QWidget *resultsBars(const admin_charts::ResultsChart &chart)
{
    charts::BarChartData data{.categories = chart.labels,
                              .sets = {chart.sets[0], chart.sets[1], chart.sets[2]},
                              .tips = {chart.tips[0], chart.tips[1], chart.tips[2]},
                              .axis = monthAxis(chart.axis, kMonthLabelWidth),
                              .groupWidth = kResultsGroupWidth,
                              .height = kResultsChartHeight};
    QWidget *widget = ui::followTheme(ui::chartMaker().bars(data, nullptr), [](const ui::ThemeData &theme) {
        QList<QColor> series;
        for (const admin_dashboard::Tone tone : admin_charts::kResultTones)
            series.append(admin_dashboard::toneColor(tone, theme));
        return monthLook(theme, series);
    });
    widget->setObjectName(QStringLiteral("resultsChart"));
    return widget;
}

QWidget *goalsBars(const admin_charts::GoalsChart &chart)
{
    charts::BarChartData data{.categories = chart.labels,
                              .sets = {chart.goals},
                              .tips = {chart.tips},
                              .axis = monthAxis(chart.axis, kMonthLabelWidth),
                              .groupWidth = kGoalsGroupWidth,
                              .height = kGoalsChartHeight};
    QWidget *widget = ui::followTheme(ui::chartMaker().bars(data, nullptr), [](const ui::ThemeData &theme) {
        charts::ChartLook look = monthLook(theme, {admin_dashboard::toneColor(admin_dashboard::Tone::Green, theme)});
        look.gradients = {
            {theme.brand.accent, theme.status.accent, theme.brand.avatarGradients.value(kDeepGreenGradient).second}};
        return look;
    });
    widget->setObjectName(QStringLiteral("goalsChart"));
    return widget;
}

QWidget *planLine(const admin_charts::PlanLine &line)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("planLine"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, kPlanLineMargin, 0, kPlanLineMargin);
    layout->setSpacing(AppSpacing::xs);
    layout->addWidget(new ColourSquare(
        ui::ColorRole([position = line.colour](const ui::ThemeData &theme) { return planColour(position, theme); }),
        row));
    auto *name = new ui::Label(
        line.name, [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; }, row);
    name->setObjectName(QStringLiteral("planName"));
    // The name takes the room it needs of what the square and the figures leave, and is cut
    // only when that is not enough.
    name->setElided(true);
    name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    layout->addWidget(name);
    layout->addStretch(1);
    auto *figures = new ui::Label(
        line.figures, [](const ui::ThemeData &t) { return t.textTheme.labelMedium; }, row);
    figures->setObjectName(QStringLiteral("planFigures"));
    layout->addWidget(figures);
    return row;
}

} // namespace

DashboardCard *resultsCard(const QList<MonthlyResult> &months)
{
    const admin_charts::ResultsChart chart = admin_charts::resultsChart(months);
    QList<std::pair<QString, ui::ColorRole>> legend;
    for (qsizetype i = 0; i < admin_charts::kResultSeries.size(); ++i)
        legend.append({admin_charts::kResultSeries.at(i),
                       admin_dashboard::toneRole(admin_charts::kResultTones.at(std::size_t(i)))});
    return chartCard({.title = QStringLiteral("Résultats des matchs passés"),
                      .subtitle = QStringLiteral("Victoires à domicile, nuls et victoires à l'extérieur par mois"),
                      .trailing = new DashboardLegend(legend),
                      .body = chart.empty ? centredText(QStringLiteral("Aucun match terminé sur la période."),
                                                        kResultsChartHeight, QStringLiteral("noResult"))
                                          : resultsBars(chart)},
                     QStringLiteral("resultsCard"));
}

DashboardCard *goalsCard(const QList<MonthlyResult> &months)
{
    return chartCard({.title = QStringLiteral("Statistiques des matchs"),
                      .subtitle = QStringLiteral("Buts marqués par mois"),
                      .trailing = new DashboardLegend(
                          {{QStringLiteral("Buts"), admin_dashboard::toneRole(admin_dashboard::Tone::Green)}}),
                      .body = goalsBars(admin_charts::goalsChart(months))},
                     QStringLiteral("goalsCard"));
}

DashboardCard *summaryCard(qint64 playedThisMonth, const QList<WeekCount> &weeks)
{
    const admin_charts::SummaryChart chart = admin_charts::summaryChart(playedThisMonth, weeks);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // As the figure is written on the platform's own dashboard.
    column->addWidget(new ui::Label(QStringLiteral("Matches joués"), [](const ui::ThemeData &t) {
        return t.textTheme.labelLarge.withColor(ui::withAlpha(t.brand.onGradient, kSummaryCaptionAlpha));
    }));
    auto *value = new ui::Label(
        chart.played, [](const ui::ThemeData &t) { return t.textTheme.displaySmall.withColor(t.brand.accent); });
    value->setObjectName(QStringLiteral("playedThisMonth"));
    column->addWidget(value);
    column->addSpacing(AppSpacing::sm);
    charts::LineChartData data{
        .values = chart.points,
        .axis = {.maxY = chart.axis.maxY, .step = chart.axis.step, .labelled = false, .grid = charts::GridLines::None},
        .height = kSummaryChartHeight};
    for (qsizetype i = 0; i < chart.labels.size(); ++i)
        data.labels.append({chart.labels.at(i), qreal(i)});
    QWidget *line = ui::followTheme(ui::chartMaker().line(data, nullptr), [](const ui::ThemeData &theme) {
        charts::ChartLook look = ui::chartLook(theme, {theme.brand.accent});
        look.axisFont = theme.textTheme.bodySmall.withSize(kSummaryAxisPixels).font();
        look.axisText = ui::withAlpha(theme.brand.onGradient, kSummaryAxisAlpha);
        look.areaAlpha = kSummaryAreaAlpha;
        return look;
    });
    line->setObjectName(QStringLiteral("summaryChart"));
    column->addWidget(line);
    return chartCard({.title = QStringLiteral("Résumé de l'état"),
                      .subtitle = QStringLiteral("Ce mois-ci"),
                      .body = body,
                      .dark = true},
                     QStringLiteral("summaryCard"));
}

DashboardCard *plansCard(const QList<PlanStat> &plans)
{
    const admin_charts::PlansChart chart = admin_charts::plansChart(plans);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (chart.sections.isEmpty()) {
        column->addWidget(
            centredText(QStringLiteral("Aucun abonnement pour l'instant."), kPlansChartBox, QStringLiteral("noPlan")));
    } else {
        charts::RingChartData data{
            .box = kPlansChartBox, .hole = kRingHole, .thickness = kRingThickness, .gap = kRingGap};
        QList<qsizetype> colours;
        for (const admin_charts::PlanSection &section : chart.sections) {
            data.sections.append(section.amount);
            data.labels.append(section.label);
            colours.append(section.colour);
        }
        QWidget *ring = ui::followTheme(ui::chartMaker().ring(data, nullptr), [colours](const ui::ThemeData &theme) {
            QList<QColor> series;
            for (const qsizetype colour : colours)
                series.append(planColour(colour, theme));
            charts::ChartLook look = ui::chartLook(theme, series);
            look.sectionText = theme.brand.onGradient;
            look.sectionFont = theme.textTheme.labelSmall.withSize(kAxisPixels).withWeight(800).font();
            return look;
        });
        ring->setObjectName(QStringLiteral("plansRing"));
        column->addWidget(ring);
    }
    column->addSpacing(AppSpacing::sm);
    for (const admin_charts::PlanLine &line : chart.lines)
        column->addWidget(planLine(line));
    return chartCard({.title = QStringLiteral("Répartition par montant"),
                      .subtitle = QStringLiteral("Abonnements par plan"),
                      .body = body},
                     QStringLiteral("plansCard"));
}

DashboardCard *performanceCard(const QList<PerfMonth> &months)
{
    const admin_charts::PerformanceChart chart = admin_charts::performanceChart(months);
    QWidget *body = nullptr;
    if (chart.values.isEmpty()) {
        body = centredText(QStringLiteral("Aucune performance enregistrée."), kPerformanceChartHeight,
                           QStringLiteral("noPerformance"));
    } else {
        charts::LineChartData data{.values = chart.values,
                                   .axis = monthAxis(chart.axis, kPerformanceLabelWidth),
                                   .height = kPerformanceChartHeight};
        for (qsizetype i = 0; i < chart.labels.size(); ++i)
            data.labels.append({chart.labels.at(i), qreal(i)});
        body = ui::followTheme(ui::chartMaker().line(data, nullptr), [](const ui::ThemeData &theme) {
            charts::ChartLook look = monthLook(theme, {admin_dashboard::toneColor(admin_dashboard::Tone::Blue, theme)});
            look.areaAlpha = kPerformanceAreaAlpha;
            return look;
        });
        body->setObjectName(QStringLiteral("performanceChart"));
    }
    return chartCard({.title = QStringLiteral("Performance"),
                      .subtitle = QStringLiteral("Moyenne par mois (sur 100)"),
                      .body = body},
                     QStringLiteral("performanceCard"));
}

} // namespace kelza
