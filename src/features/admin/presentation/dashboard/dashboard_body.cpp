#include "features/admin/presentation/dashboard/dashboard_body.h"

#include "features/admin/application/admin_dashboard_figures.h"
#include "features/admin/presentation/dashboard/dashboard_card.h"
#include "features/admin/presentation/dashboard/dashboard_chart_cards.h"
#include "features/admin/presentation/dashboard/dashboard_tones.h"
#include "features/admin/presentation/dashboard/managers_card.h"
#include "features/admin/presentation/widgets/admin_width.h"
#include "platform/ui/label.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/card_parts.h"
#include "shared/widgets/columns_layout.h"
#include "shared/widgets/stat_tile.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <utility>

namespace kelza {

namespace {

constexpr int kKpiTileHeight = 150; // kit: allow the count tiles' height

QVBoxLayout *cardsColumn()
{
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpacing::md);
    return layout;
}

QWidget *kpiStrip(const DashboardCounts &counts, const DashboardOpen &open, QWidget *parent)
{
    auto *strip = new QWidget(parent);
    strip->setObjectName(QStringLiteral("kpiStrip"));
    auto *grid = new ColumnsLayout(
        [strip](int) { return admin_dashboard::kpiColumns(isAdminWide(strip), strip->window()->width()); },
        AppSpacing::sm, 0, strip);
    grid->setContentsMargins(0, 0, 0, 0);
    for (const admin_dashboard::KpiTile &kpi : admin_dashboard::kpiTiles(counts)) {
        auto *tile = new StatTile(kpi.label, kpi.value, kpi.icon, admin_dashboard::toneRole(kpi.tone), kpi.hint, strip);
        tile->setObjectName(QStringLiteral("kpiTile"));
        tile->setClickable(true);
        tile->setCursor(Qt::PointingHandCursor);
        // 150 high; a narrow tile wraps its label and hint onto two lines and grows with them.
        tile->wrapTexts();
        tile->setMinimumHeight(kKpiTileHeight);
        tile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        QObject::connect(tile, &StatTile::clicked, tile, [open, path = kpi.path] { open(path); });
        grid->addWidget(tile);
    }
    return strip;
}

} // namespace

DashboardBody::DashboardBody(const AdminDashboard &dashboard, DashboardOpen open, media::NetworkImageLoader *images,
                             const Clock &clock, QWidget *parent)
    : QWidget(parent)
    , m_dashboard(dashboard)
    , m_open(std::move(open))
    , m_images(images)
    , m_clock(clock)
    , m_cards(new QWidget(this))
{
    setObjectName(QStringLiteral("dashboardBody"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *title = new ui::Label(
        QStringLiteral("Tableau de bord"), [](const ui::ThemeData &t) { return t.textTheme.headlineSmall; }, this);
    title->setObjectName(QStringLiteral("dashboardTitle"));
    layout->addWidget(title);
    layout->addWidget(new ui::Label(
        QStringLiteral("Vue d'ensemble de la plateforme."),
        [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; }, this));
    layout->addSpacing(AppSpacing::md);
    m_kpis = kpiStrip(dashboard.counts, m_open, this);
    layout->addWidget(m_kpis);
    layout->addSpacing(AppSpacing::md);
    m_cards->setObjectName(QStringLiteral("dashboardCards"));
    layout->addWidget(m_cards);

    m_results = resultsCard(dashboard.resultsByMonth);
    m_goals = goalsCard(dashboard.resultsByMonth);
    m_managers = nullptr;
    m_events = eventsCard(dashboard.recentEvents, m_open);
    m_activities = activitiesCard(dashboard.activities, m_open);
    m_summary = summaryCard(dashboard.matchesPlayedThisMonth, dashboard.matchesByWeek);
    m_tasks = tasksCard(dashboard.tasks, clock);
    m_plans = plansCard(dashboard.subscriptionsByPlan);
    m_performance = performanceCard(dashboard.performanceByMonth);
    m_performers = topPerformersCard(dashboard.topPerformers, images);
    arrange(false);
}

void DashboardBody::setDashboard(const AdminDashboard &dashboard)
{
    const AdminDashboard was = std::exchange(m_dashboard, dashboard);
    // Each card is built again only when what it shows changed.
    if (dashboard.counts != was.counts)
        replacePart(layout(), m_kpis, kpiStrip(dashboard.counts, m_open, this));
    if (dashboard.resultsByMonth != was.resultsByMonth) {
        renew(m_results, resultsCard(dashboard.resultsByMonth));
        renew(m_goals, goalsCard(dashboard.resultsByMonth));
    }
    if (dashboard.managers != was.managers)
        renew(m_managers, managersCard(dashboard.managers, m_wide, m_images, m_clock));
    if (dashboard.recentEvents != was.recentEvents)
        renew(m_events, eventsCard(dashboard.recentEvents, m_open));
    if (dashboard.activities != was.activities)
        renew(m_activities, activitiesCard(dashboard.activities, m_open));
    if (dashboard.matchesPlayedThisMonth != was.matchesPlayedThisMonth || dashboard.matchesByWeek != was.matchesByWeek)
        renew(m_summary, summaryCard(dashboard.matchesPlayedThisMonth, dashboard.matchesByWeek));
    if (dashboard.tasks != was.tasks)
        renew(m_tasks, tasksCard(dashboard.tasks, m_clock));
    if (dashboard.subscriptionsByPlan != was.subscriptionsByPlan)
        renew(m_plans, plansCard(dashboard.subscriptionsByPlan));
    if (dashboard.performanceByMonth != was.performanceByMonth)
        renew(m_performance, performanceCard(dashboard.performanceByMonth));
    if (dashboard.topPerformers != was.topPerformers)
        renew(m_performers, topPerformersCard(dashboard.topPerformers, m_images));
}

void DashboardBody::renew(DashboardCard *&card, DashboardCard *next)
{
    QWidget *part = card;
    replacePart(m_cards->layout(), part, next);
    card = next;
}

QList<DashboardCard *> DashboardBody::cardsInOrder() const
{
    if (m_wide) {
        return {m_results, m_goals, m_managers, m_events,      m_activities,
                m_summary, m_tasks, m_plans,    m_performance, m_performers};
    }
    return {m_summary,    m_results, m_goals, m_managers,    m_events,
            m_activities, m_tasks,   m_plans, m_performance, m_performers};
}

int DashboardBody::kpiColumns() const
{
    return admin_dashboard::kpiColumns(isAdminWide(this), window()->width());
}

void DashboardBody::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = isAdminWide(this);
    if (wide != m_wide)
        arrange(wide);
}

void DashboardBody::arrange(bool wide)
{
    const bool changed = m_wide != wide;
    m_wide = wide;
    delete m_cards->layout();
    // The managers are a table on a wide window, tiles below.
    delete m_managers;
    m_managers = managersCard(m_dashboard.managers, wide, m_images, m_clock);
    for (DashboardCard *card : cardsInOrder())
        card->setParent(m_cards);

    if (!wide) {
        QVBoxLayout *single = cardsColumn();
        for (DashboardCard *card : cardsInOrder())
            single->addWidget(card);
        m_cards->setLayout(single);
    } else {
        auto *columns = new QHBoxLayout;
        columns->setContentsMargins(0, 0, 0, 0);
        columns->setSpacing(AppSpacing::md);
        QVBoxLayout *main = cardsColumn();
        for (DashboardCard *card : {m_results, m_goals, m_managers})
            main->addWidget(card);
        auto *pair = new QHBoxLayout;
        pair->setContentsMargins(0, 0, 0, 0);
        pair->setSpacing(AppSpacing::md);
        pair->addWidget(m_events, 1, Qt::AlignTop);
        pair->addWidget(m_activities, 1, Qt::AlignTop);
        main->addLayout(pair);
        main->addStretch();
        QVBoxLayout *side = cardsColumn();
        for (DashboardCard *card : {m_summary, m_tasks, m_plans, m_performance, m_performers})
            side->addWidget(card);
        side->addStretch();
        columns->addLayout(main, 2);
        columns->addLayout(side, 1);
        m_cards->setLayout(columns);
    }
    for (DashboardCard *card : cardsInOrder())
        card->show();
    m_cards->layout()->activate();
    m_cards->updateGeometry();
    if (changed)
        Q_EMIT wideChanged(wide);
}

} // namespace kelza
