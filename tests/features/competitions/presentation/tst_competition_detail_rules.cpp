#include "features/competitions/presentation/detail/competition_detail_rules.h"
#include "support/test_main.h"

#include <QTest>

#include <limits>

using namespace kelza;
using namespace kelza::competition_detail;

namespace {

Team team(qint64 id, qint64 owner)
{
    Team t;
    t.id = id;
    t.idUtilisateur = owner;
    t.nom = QStringLiteral("Équipe %1").arg(id);
    return t;
}

QList<qint64> idsOf(const QList<Team> &teams)
{
    QList<qint64> ids;
    for (const Team &t : teams)
        ids.append(t.id);
    return ids;
}

} // namespace

class TestCompetitionDetailRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The owner and administrators manage; only the owner owns; nobody signed out does either.
    void rights_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<qint64>("userId");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("owner");
        QTest::addColumn<bool>("manage");
        QTest::newRow("owner") << true << qint64(2) << false << true << true;
        QTest::newRow("administrator") << true << qint64(8) << true << false << true;
        QTest::newRow("another user") << true << qint64(7) << false << false << false;
        QTest::newRow("signed out") << false << qint64(0) << false << false << false;
    }

    void rights()
    {
        QFETCH(bool, signedIn);
        QFETCH(qint64, userId);
        QFETCH(bool, admin);
        QFETCH(bool, owner);
        QFETCH(bool, manage);
        Competition competition;
        competition.idUtilisateur = 2;
        const Viewer viewer{signedIn, userId, admin};
        QCOMPARE(isOwner(competition, viewer), owner);
        QCOMPARE(mayManage(competition, viewer), manage);
    }

    // Rounded half away from zero, not held within 0..100; the bar is.
    void progress_data()
    {
        QTest::addColumn<double>("progression");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("share");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0%") << 0.0;
        QTest::newRow("half up") << 12.5 << QStringLiteral("13%") << 0.125;
        QTest::newRow("half down") << -2.5 << QStringLiteral("-3%") << 0.0;
        QTest::newRow("above") << 130.0 << QStringLiteral("130%") << 1.0;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << QStringLiteral("0%") << 0.0;
    }

    void progress()
    {
        QFETCH(double, progression);
        QFETCH(QString, text);
        QFETCH(double, share);
        QCOMPARE(progressText(progression), text);
        QCOMPARE(progressShare(progression), share);
    }

    void moreFollowers()
    {
        QCOMPARE(moreFollowersText(0), QStringLiteral("Aucun abonné"));
        QCOMPARE(moreFollowersText(1), QString());
        QCOMPARE(moreFollowersText(5), QString());
        QCOMPARE(moreFollowersText(6), QStringLiteral("+1"));
        QCOMPARE(moreFollowersText(12), QStringLiteral("+7"));
    }

    void tiles_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("perRow");
        QTest::newRow("wide") << 1100 << 5;
        QTest::newRow("at 900") << 900 << 5;
        QTest::newRow("below 900") << 899 << 3;
        QTest::newRow("at 560") << 560 << 3;
        QTest::newRow("below 560") << 559 << 2;
        QTest::newRow("narrow") << 300 << 2;
    }

    void tiles()
    {
        QFETCH(int, width);
        QFETCH(int, perRow);
        QCOMPARE(tilesPerRow(width), perRow);
    }

    // The viewer's own teams, in list order, without those already registered.
    void candidates()
    {
        const QList<Team> teams{team(1, 7), team(2, 9), team(3, 7), team(4, 7)};
        QCOMPARE(idsOf(registrationCandidates(teams, 7, {3})), (QList<qint64>{1, 4}));
        QVERIFY(registrationCandidates(teams, 7, {1, 3, 4}).isEmpty());
        QVERIFY(registrationCandidates(teams, 5, {}).isEmpty());
        QVERIFY(registrationCandidates({}, 7, {}).isEmpty());
    }
};

KELZA_TEST_MAIN(TestCompetitionDetailRules)
#include "tst_competition_detail_rules.moc"
