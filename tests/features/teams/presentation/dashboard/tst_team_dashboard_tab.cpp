#include <QTest>
class TestTeamDashboardTab : public QObject
{
    Q_OBJECT
};
QTEST_MAIN(TestTeamDashboardTab)
#include "tst_team_dashboard_tab.moc"
