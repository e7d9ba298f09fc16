#include "activities_api.h"
#include "admin_dashboard_api.h"
#include "json_fields.h"
#include "matches.h"
#include "signed_in_peer.h"
#include "store_tables.h"
#include "support/test_main.h"
#include "users.h"

#include <QDate>
#include <QJsonArray>
#include <QStandardPaths>
#include <QTest>

using namespace kelza::devserver;
using namespace kelza::devserver::test;

namespace {

class DashboardPeer : public SignedInPeer
{
public:
    DashboardPeer() { signIn(adminEmail, adminPassword); }

    QJsonObject dashboard() { return call("GET", QStringLiteral("/admin/dashboard")).object(); }

    int control(const QString &command) { return send("POST", QStringLiteral("/__control/") + command, {}, {}).status; }
};

QJsonObject rowWith(const QJsonArray &rows, const QString &key, const QJsonValue &value)
{
    for (const QJsonValue &row : rows) {
        if (row.toObject().value(key) == value)
            return row.toObject();
    }
    return {};
}

qint64 countOf(const QList<QJsonObject> &records, const std::function<bool(const QJsonObject &)> &keep)
{
    return std::count_if(records.begin(), records.end(), keep);
}

} // namespace

class TestDevServerDashboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void onlyAdministratorsReadIt()
    {
        SignedInPeer peer;
        QCOMPARE(peer.call("GET", QStringLiteral("/admin/dashboard")).status, 403);
        peer.signIn(adminEmail, adminPassword);
        QCOMPARE(peer.call("GET", QStringLiteral("/admin/dashboard")).status, 200);
    }

    void countsAreThoseOfTheRecords()
    {
        DashboardPeer peer;
        const QJsonObject counts = peer.dashboard().value("counts").toObject();
        const QList<QJsonObject> matchList = peer.records(matches::table);
        const auto finished = [](const QJsonObject &m) { return m.value("statut").toInt() == 3; };
        QCOMPARE(counts.value("users").toInteger(), peer.records(users::table).size());
        QCOMPARE(counts.value("teams").toInteger(), peer.records(tables::teams).size());
        QCOMPARE(counts.value("fields").toInteger(), peer.records(tables::fields).size());
        QCOMPARE(counts.value("competitions").toInteger(), peer.records(QStringLiteral("competitions")).size());
        QCOMPARE(counts.value("activities").toInteger(), peer.records(tables::activities).size());
        QCOMPARE(counts.value("matches").toInteger(), matchList.size());
        QCOMPARE(counts.value("matches_played").toInteger(), countOf(matchList, finished));
        QVERIFY(counts.value("matches_played").toInteger() > 0);
        QVERIFY(counts.value("goals").toInteger() > 0);
        QCOMPARE(counts.size(), 10);
    }

    void aFinishedMatchTodayCountsEverywhere()
    {
        DashboardPeer peer;
        const QJsonObject before = peer.dashboard();
        const QList<QJsonObject> teams = peer.records(tables::teams);
        const QDate today = QDate::currentDate();
        const qint64 home = recordId(teams.at(0)), away = recordId(teams.at(1));
        peer.store().insert(matches::table,
                            {{"statut", 3},
                             {"date_debut", today.toString(Qt::ISODate)},
                             {"heure_debut", "23:59"},
                             {"home_team", QJsonObject{{"id", home}, {"nom", teams.at(0).value("nom")}}},
                             {"away_team", QJsonObject{{"id", away}, {"nom", teams.at(1).value("nom")}}},
                             {"scores",
                              QJsonArray{QJsonObject{{"id_equipe", home}, {"buts", 2}},
                                         QJsonObject{{"id_equipe", away}, {"buts", 1}}}}});
        const QJsonObject after = peer.dashboard();

        const auto count = [](const QJsonObject &d, const char *key) {
            return d.value("counts").toObject().value(key).toInteger();
        };
        QCOMPARE(count(after, "matches_played") - count(before, "matches_played"), 1);
        QCOMPARE(count(after, "matches_today") - count(before, "matches_today"), 1);
        QCOMPARE(count(after, "goals") - count(before, "goals"), 3);
        QCOMPARE(after.value("matches_played_this_month").toInteger() -
                     before.value("matches_played_this_month").toInteger(),
                 1);

        const QString month = today.toString("yyyy-MM");
        const QJsonArray months = after.value("results_by_month").toArray();
        QCOMPARE(months.size(), AdminDashboardApi::resultMonths);
        QCOMPARE(months.last()["month"].toString(), month);
        QCOMPARE(months.first()["month"].toString(), today.addMonths(-5).toString("yyyy-MM"));
        const QJsonObject was = rowWith(before.value("results_by_month").toArray(), "month", month);
        const QJsonObject is = rowWith(months, "month", month);
        QCOMPARE(is["home_wins"].toInteger() - was["home_wins"].toInteger(), 1);
        QCOMPARE(is["away_wins"].toInteger(), was["away_wins"].toInteger());
        QCOMPARE(is["goals"].toInteger() - was["goals"].toInteger(), 3);
        for (const QJsonValue &row : months) {
            const QJsonObject r = row.toObject();
            QCOMPARE(r["home_wins"].toInteger() + r["draws"].toInteger() + r["away_wins"].toInteger(),
                     r["matches"].toInteger());
        }

        qint64 weekly = 0;
        for (const QJsonValue &week : after.value("matches_by_week").toArray())
            weekly += week["matches"].toInteger();
        QCOMPARE(weekly, after.value("matches_played_this_month").toInteger());
        QCOMPARE(after.value("matches_by_week").toArray().last()["week"].toInt(),
                 QDate(today.year(), today.month(), today.daysInMonth()).weekNumber());

        const QJsonObject newest = after.value("recent_events").toArray().first().toObject();
        QCOMPARE(newest["home"].toString(), teams.at(0).value("nom").toString());
        QCOMPARE(newest["heure"].toString(), "23:59");
    }

    void monthsWithAndWithoutFinishedMatches()
    {
        DashboardPeer peer;
        const QJsonArray months = peer.dashboard().value("results_by_month").toArray();
        qint64 played = 0, empty = 0;
        for (const QJsonValue &row : months)
            (row["matches"].toInteger() > 0 ? played : empty) += 1;
        QVERIFY(played > 0);
        QVERIFY(empty > 0);
    }

    void managersHoldHonoraryOrAdministrativePosts()
    {
        DashboardPeer peer;
        const QJsonArray managers = peer.dashboard().value("managers").toArray();
        QVERIFY(managers.size() >= 3);
        const QJsonObject honorary = rowWith(managers, "nom", QStringLiteral("Bléhoué"));
        QCOMPARE(honorary["poste"].toString(), QStringLiteral("Présidente d'Honneur"));
        QVERIFY(honorary["telephone"].isNull());
        QCOMPARE(honorary["date_de_naissance"].toString(), "1972");
        QVERIFY(honorary["equipe"].isNull());
        QVERIFY(!honorary["depuis"].toString().isEmpty());
        const QJsonObject treasurer = rowWith(managers, "poste", QStringLiteral("Trésorier"));
        QVERIFY(!treasurer["equipe"].toString().isEmpty());
    }

    void activitiesNewestFirstWithTheirCounts()
    {
        DashboardPeer peer;
        const QJsonObject block = peer.dashboard().value("activities").toObject();
        const QList<QJsonObject> all = peer.records(ActivitiesApi::table);
        QCOMPARE(block["finished"].toInteger(),
                 countOf(all, [](const QJsonObject &a) { return a.value("statut").toInt() == 3; }));
        QCOMPARE(block["in_progress"].toInteger(),
                 countOf(all, [](const QJsonObject &a) { return a.value("statut").toInt() == 1; }));
        const QJsonArray items = block["items"].toArray();
        QCOMPARE(items.size(), 5);
        QCOMPARE(items.at(0)["heure"].toString(), "9h");
        QVERIFY(items.at(0)["lieu"].isNull());
        QCOMPARE(items.at(1)["heure"].toString(), "17:45:00");
        QCOMPARE(items.at(1)["lieu"].toString(), QStringLiteral("Maison des sports"));
    }

    void tasksNewestFirstWithRecipients()
    {
        DashboardPeer peer;
        const QJsonArray tasks = peer.dashboard().value("tasks").toArray();
        QCOMPARE(tasks.size(), 8);
        QCOMPARE(tasks.first()["statut"].toInt(), 5); // the newest, of an unknown status
        QVERIFY(tasks.first()["nom_dest"].isNull());
        QSet<int> statuses;
        qint64 withRecipient = 0;
        for (qsizetype i = 0; i < tasks.size(); ++i) {
            statuses.insert(tasks.at(i)["statut"].toInt());
            withRecipient += tasks.at(i)["nom_dest"].isString() ? 1 : 0;
            if (i > 0)
                QVERIFY(tasks.at(i - 1)["created_at"].toString() >= tasks.at(i)["created_at"].toString());
        }
        QVERIFY(statuses.contains(2));
        QVERIFY(statuses.contains(3));
        QVERIFY(withRecipient > 0);
    }

    void subscriptionsPerPlan_data()
    {
        QTest::addColumn<QString>("plan");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<double>("amount");
        QTest::newRow("free") << "Découverte" << qint64(4) << 0.0;
        QTest::newRow("three") << "Club" << qint64(3) << 45000.0;
        QTest::newRow("decimals") << "Club Plus" << qint64(2) << 55001.0;
        QTest::newRow("none") << QStringLiteral("Académie") << qint64(0) << 0.0;
        QTest::newRow("inactive") << "Saison 2025" << qint64(2) << 20000.0;
    }

    void subscriptionsPerPlan()
    {
        QFETCH(QString, plan);
        QFETCH(qint64, count);
        QFETCH(double, amount);
        DashboardPeer peer;
        const QJsonArray plans = peer.dashboard().value("subscriptions_by_plan").toArray();
        QCOMPARE(plans.size(), 6);
        const QJsonObject row = rowWith(plans, "nom", plan);
        QCOMPARE(row["count"].toInteger(), count);
        QCOMPARE(row["montant"].toDouble(), amount);
    }

    void evaluationsByMonthAndBestPlayers()
    {
        DashboardPeer peer;
        const QJsonObject dashboard = peer.dashboard();
        const QJsonArray months = dashboard.value("performance_by_month").toArray();
        QVERIFY(!months.isEmpty());
        for (qsizetype i = 1; i < months.size(); ++i)
            QVERIFY(months.at(i - 1)["month"].toString() < months.at(i)["month"].toString());
        for (const QJsonValue &month : months)
            QVERIFY(month["avg"].toDouble() > 0 && month["avg"].toDouble() <= 100);

        const QJsonArray best = dashboard.value("top_performers").toArray();
        QCOMPARE(best.size(), 5);
        QCOMPARE(best.first()["nom"].toString(), QStringLiteral("Bléhoué"));
        QCOMPARE(best.first()["moyenne"].toDouble(), 97.8); // 97 and 98.5
        QVERIFY(best.first()["age"].isNull());
        QVERIFY(best.at(1)["age"].isDouble());
        for (qsizetype i = 1; i < best.size(); ++i)
            QVERIFY(best.at(i - 1)["moyenne"].toDouble() >= best.at(i)["moyenne"].toDouble());
    }

    void theEmptySwitchEmptiesEverything()
    {
        DashboardPeer peer;
        QCOMPARE(peer.control("dashboard?empty=2"), 400);
        QCOMPARE(peer.control("dashboard?empty=1"), 200);
        const QJsonObject empty = peer.dashboard();
        const QJsonObject counts = empty.value("counts").toObject();
        QCOMPARE(counts.size(), 10);
        for (const QJsonValue &count : counts)
            QCOMPARE(count.toInteger(), 0);
        for (const char *list : {"results_by_month", "matches_by_week", "managers", "recent_events", "tasks",
                                 "subscriptions_by_plan", "performance_by_month", "top_performers"})
            QVERIFY2(empty.value(list).toArray().isEmpty(), list);
        QVERIFY(empty.value("activities")["items"].toArray().isEmpty());
        QCOMPARE(empty.value("matches_played_this_month").toInteger(), 0);

        QCOMPARE(peer.control("reset"), 200);
        QVERIFY(peer.dashboard().value("counts")["users"].toInteger() > 0);
    }
};

KELZA_TEST_GUILESS_MAIN(TestDevServerDashboard)
#include "tst_dev_server_dashboard.moc"
