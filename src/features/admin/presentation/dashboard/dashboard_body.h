#pragma once

#include "features/admin/data/models/admin_models.h"
#include "features/admin/presentation/dashboard/dashboard_lists.h"

#include <QWidget>

namespace kelza {

class Clock;
class DashboardCard;

namespace media {
class NetworkImageLoader;
}

// The dashboard's page: its title, the six count tiles, then the ten cards. On a wide window
// (isAdminWide) two top-aligned columns, the main one twice as wide, the events and
// activities cards side by side in it; else one column, the summary card first. The managers
// card shows a table on a wide window and tiles below.
class DashboardBody : public QWidget
{
    Q_OBJECT

public:
    DashboardBody(const AdminDashboard &dashboard, DashboardOpen open, media::NetworkImageLoader *images,
                  const Clock &clock, QWidget *parent = nullptr);

    // Shows `dashboard`, building again only the tiles and cards whose data changed.
    void setDashboard(const AdminDashboard &dashboard);

    bool isWide() const { return m_wide; }
    const AdminDashboard &dashboard() const { return m_dashboard; }
    // The cards in the order they are shown now.
    QList<DashboardCard *> cardsInOrder() const;
    // Tiles per row of the count strip now.
    int kpiColumns() const;

Q_SIGNALS:
    void wideChanged(bool wide);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange(bool wide);
    // Puts `next` in the place of `card`.
    void renew(DashboardCard *&card, DashboardCard *next);

    AdminDashboard m_dashboard;
    DashboardOpen m_open;
    media::NetworkImageLoader *m_images;
    const Clock &m_clock;
    bool m_wide = false;
    QWidget *m_kpis;
    QWidget *m_cards;
    DashboardCard *m_results, *m_goals, *m_managers, *m_events, *m_activities;
    DashboardCard *m_summary, *m_tasks, *m_plans, *m_performance, *m_performers;
};

} // namespace kelza
