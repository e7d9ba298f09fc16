/*
 * Checks how a filter of team and status is copied with changes, and that a new filter is empty. A
 * data row gives the new values, the two clear flags and the pair expected from a filter of team 4
 * and status 1.
 */
#include "features/activities/data/activity_filter.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"

#include <QTest>

using namespace kelza;

using Optional = std::optional<qint64>;

class TstActivityFilter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void copyWithGivesValuesClearsAndKeeps_data()
    {
        // An empty optional means "keep", so it cannot also mean "remove"; the clear flags exist
        // for that.
        QTest::addColumn<Optional>("teamId");
        QTest::addColumn<Optional>("statut");
        QTest::addColumn<bool>("clearTeamId");
        QTest::addColumn<bool>("clearStatut");
        QTest::addColumn<Optional>("expectedTeam");
        QTest::addColumn<Optional>("expectedStatut");

        // From a filter of team 4 and status 1.
        QTest::newRow("no argument keeps both")
            << Optional() << Optional() << false << false << Optional(4) << Optional(1);
        QTest::newRow("new values replace")
            << Optional(9) << Optional(3) << false << false << Optional(9) << Optional(3);
        // Team 9 is given together with its clear flag: the result has no team, and status 1 is
        // kept.
        QTest::newRow("clear wins over a team given")
            << Optional(9) << Optional() << true << false << Optional() << Optional(1);
        QTest::newRow("clear wins over a status given")
            << Optional() << Optional(2) << false << true << Optional(4) << Optional();
        QTest::newRow("both cleared") << Optional() << Optional() << true << true << Optional() << Optional();
    }

    void copyWithGivesValuesClearsAndKeeps()
    {
        QFETCH(Optional, teamId);
        QFETCH(Optional, statut);
        QFETCH(bool, clearTeamId);
        QFETCH(bool, clearStatut);
        QFETCH(Optional, expectedTeam);
        QFETCH(Optional, expectedStatut);

        const ActivityFilter start{4, 1};
        const ActivityFilter next = start.copyWith(teamId, statut, clearTeamId, clearStatut);
        QCOMPARE(next.teamId, expectedTeam);
        QCOMPARE(next.statut, expectedStatut);
        // copyWith returns a new filter; the one it was called on must still have team 4.
        QCOMPARE(start.teamId, Optional(4));
    }

    void initialFilterHasNeither()
    {
        const ActivityFilter filter;
        QCOMPARE(filter.teamId, std::nullopt);
        QCOMPARE(filter.statut, std::nullopt);
    }
};

KELZA_TEST_GUILESS_MAIN(TstActivityFilter)
#include "tst_activity_filter.moc"
