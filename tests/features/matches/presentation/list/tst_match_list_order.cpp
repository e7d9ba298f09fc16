#include "features/matches/presentation/list/match_list_order.h"
#include "support/test_main.h"

#include <QTest>

#include <algorithm>

using namespace kelza;

namespace {

MatchGame listedMatch(qint64 id, qint64 statut, std::optional<QString> date)
{
    MatchGame game;
    game.id = id;
    game.statut = statut;
    game.dateDebut = std::move(date);
    return game;
}

} // namespace

class TestMatchListOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Live first, then to come, then finished, cancelled and unknown statuts mixed; each group
    // latest date first, a missing date last; the start time plays no part; matches equal on
    // both come in one order whatever order they arrive in, the higher id first.
    void order_data()
    {
        QTest::addColumn<bool>("reversed");
        QTest::newRow("as the server answered") << false;
        QTest::newRow("in the reverse order") << true;
    }
    void order()
    {
        QFETCH(bool, reversed);
        QList<MatchGame> matches{
            listedMatch(1, 3, QStringLiteral("2025-03-01")), listedMatch(2, 0, QStringLiteral("2025-05-01")),
            listedMatch(3, 2, QStringLiteral("2025-04-01")), listedMatch(4, 1, std::nullopt),
            listedMatch(5, 1, QStringLiteral("2025-01-01")), listedMatch(6, 0, std::nullopt),
            listedMatch(7, 0, QStringLiteral("2025-06-01")), listedMatch(8, 9, QStringLiteral("2025-03-15")),
            listedMatch(9, 1, QStringLiteral("2025-01-01")), listedMatch(10, 3, QStringLiteral("2025-03-01")),
        };
        if (reversed)
            std::reverse(matches.begin(), matches.end());
        std::stable_sort(matches.begin(), matches.end(), [](const MatchGame &a, const MatchGame &b) {
            return match_list_order::key(a) < match_list_order::key(b);
        });
        QList<qint64> ids;
        for (const MatchGame &game : matches)
            ids.append(game.id);
        QCOMPARE(ids, (QList<qint64>{9, 5, 4, 7, 2, 6, 3, 8, 10, 1}));
    }

    void groups_data()
    {
        QTest::addColumn<qint64>("statut");
        QTest::addColumn<int>("group");
        QTest::newRow("live") << qint64(1) << 0;
        QTest::newRow("to come") << qint64(0) << 1;
        QTest::newRow("cancelled") << qint64(2) << 2;
        QTest::newRow("finished") << qint64(3) << 2;
        QTest::newRow("unknown") << qint64(-4) << 2;
    }

    void groups()
    {
        QFETCH(qint64, statut);
        QFETCH(int, group);
        QCOMPARE(match_list_order::group(listedMatch(1, statut, std::nullopt)), group);
    }
};

KELZA_TEST_MAIN(TestMatchListOrder)
#include "tst_match_list_order.moc"
