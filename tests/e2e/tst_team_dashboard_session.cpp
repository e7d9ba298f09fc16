/*
 * Compares the dashboard tab of a team with the figures the server gives for the same team. The
 * expected values are first read straight from the server, then the tab is built on its own over
 * the signed-in client and must show them. The team is chosen at run time, so the test needs no
 * fixed id from the demo data.
 */
#include "client_session.h"

#include "features/teams/presentation/dashboard/team_dashboard_tab.h"
#include "platform/ui/button.h"
#include "shared/widgets/scaled_down_label.h"
#include "shared/widgets/stat_tile.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QLabel>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

// The value of the tile labelled `label`, or "".
QString tileValue(const QWidget &tab, const QString &label)
{
    // Finds a tile by any of its labels, then reads its value label. The "" returned when no tile
    // matches cannot pass for the expected figure, which is at least "1".
    for (const StatTile *tile : tab.findChildren<StatTile *>()) {
        for (const QLabel *text : tile->findChildren<QLabel *>())
            if (text->text() == label)
                return tile->valueLabel()->text();
    }
    return {};
}

} // namespace

class TestTeamDashboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void showsTheTeamsFiguresFromTheServer()
    {
        ClientSession session;
        QVERIFY(session.signIn());

        // A demo team that has played.
        qint64 teamId = 0;
        qint64 played = 0;
        for (const QJsonValue &team : session.serverGet(QStringLiteral("/teams?page=1")).value(u"data"_qs).toArray()) {
            const qint64 id = team.toObject().value(u"id"_qs).toInteger();
            played = session.serverGet(QStringLiteral("/teams/%1/statistics").arg(id))
                         .value(u"total_matches"_qs)
                         .toInteger();
            // Stopping here leaves `played` with the figure of the chosen team, which the tile is
            // compared with below.
            if (played > 0) {
                teamId = id;
                break;
            }
        }
        // Still 0 when no team on the first page of the list has played.
        QVERIFY(teamId > 0);
        const qsizetype members =
            session.serverGet(QStringLiteral("/teams/%1").arg(teamId)).value(u"members"_qs).toArray().size();
        QVERIFY(members > 0);

        // The tab as the team screen hosts it, over the signed-in client.
        auto tab = std::make_unique<TeamDashboardTab>(session.container(), teamId);
        tab->resize(1200, 900);
        tab->show();
        // The tab loads its data after it is shown; the rows have to match the server's member
        // count before the figures are read.
        QTRY_VERIFY_WITH_TIMEOUT(tab->findChildren<QWidget *>(u"memberRow"_qs).size() == members, networkTimeout);
        QCOMPARE(tileValue(*tab, u"Matchs joués"_qs), QString::number(played));
        QVERIFY(tab->findChildren<QWidget *>(u"matchRow"_qs).size() > 0);

        // "Voir tout" opens the matches list over the page.
        for (ui::Button *button : tab->findChildren<ui::Button *>())
            if (button->text() == u"Voir tout"_qs)
                button->click();
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), u"/matches"_qs, networkTimeout);
    }
};

KELZA_TEST_MAIN(TestTeamDashboard)
#include "tst_team_dashboard_session.moc"
