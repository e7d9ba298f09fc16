#include "signed_in_peer.h"
#include "support/test_main.h"

#include <QFile>
#include <QJsonArray>
#include <QStandardPaths>
#include <QTest>

using namespace kelza::devserver::test;

namespace {

// The signed-in peer with the manager's own and other teams.
class TeamsPeer : public SignedInPeer
{
public:
    // The first demo team the manager owns.
    qint64 ownTeam() const
    {
        for (const QJsonObject &team : records(QStringLiteral("teams"))) {
            if (team.value(QStringLiteral("id_utilisateur")).toInteger() == managerId)
                return team.value(QStringLiteral("id")).toInteger();
        }
        return 0;
    }

    // A demo team the manager does not own.
    qint64 otherTeam() const
    {
        for (const QJsonObject &team : records(QStringLiteral("teams"))) {
            if (team.value(QStringLiteral("id_utilisateur")).toInteger() != managerId)
                return team.value(QStringLiteral("id")).toInteger();
        }
        return 0;
    }

    // Signs up a new account as the manager (who gets no session of it); its id, or 0.
    qint64 registerUser(const QString &nom, const QString &prenoms, const QString &email, const QString &telephone)
    {
        return call("POST", QStringLiteral("/auth/register"),
                    {{QStringLiteral("nom"), nom},
                     {QStringLiteral("prenoms"), prenoms},
                     {QStringLiteral("email"), email},
                     {QStringLiteral("telephone"), telephone},
                     {QStringLiteral("pass"), QStringLiteral("k7PmQ2xZ")}})
            .object()
            .value(QStringLiteral("user"))
            .toObject()
            .value(QStringLiteral("id"))
            .toInteger();
    }
};

} // namespace

class TestDevServerTeams : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void demoDataShowsEveryStateOfATeam()
    {
        TeamsPeer peer;
        const QList<QJsonObject> teams = peer.records(QStringLiteral("teams"));
        const auto count = [&](auto &&predicate) { return std::count_if(teams.begin(), teams.end(), predicate); };
        QVERIFY(count([](const QJsonObject &t) { return t.value(QStringLiteral("logo")).isNull(); }) > 0);
        QVERIFY(count([](const QJsonObject &t) { return t.value(QStringLiteral("logo")).isString(); }) > 0);
        QVERIFY(count([](const QJsonObject &t) {
                    return !t.value(QStringLiteral("statistics")).toObject().contains(QStringLiteral("points"));
                }) > 0);
        QVERIFY(count([](const QJsonObject &t) {
                    return t.value(QStringLiteral("statistics")).toObject().contains(QStringLiteral("goals_for"));
                }) > 0);

        QSet<QString> genders, categories, posts;
        for (const QJsonObject &team : teams) {
            const QJsonObject matrix =
                peer.call("GET",
                          QStringLiteral("/teams/%1/dashboard").arg(team.value(QStringLiteral("id")).toInteger()))
                    .object()
                    .value(QStringLiteral("category_matrix"))
                    .toObject();
            for (const QString &gender : matrix.keys()) {
                genders.insert(gender);
                for (const QString &category : matrix.value(gender).toObject().keys())
                    categories.insert(category);
            }
        }
        for (const QJsonObject &position : peer.records(QStringLiteral("positions")))
            posts.insert(position.value(QStringLiteral("poste")).toString());
        QCOMPARE(genders, (QSet<QString>{QStringLiteral("Masculin"), QStringLiteral("Féminin")}));
        QVERIFY(categories.size() >= 3);
        QVERIFY(posts.size() >= 5);
    }

    void teamDetailMembersAndStatistics()
    {
        TeamsPeer peer;
        const qint64 teamId = peer.ownTeam();
        const QJsonObject team = peer.call("GET", QStringLiteral("/teams/%1").arg(teamId)).object();
        QVERIFY(!team.value(QStringLiteral("members")).toArray().isEmpty());
        QVERIFY(team.value(QStringLiteral("competitions")).isArray());
        QVERIFY(team.value(QStringLiteral("statistics")).isObject());
        const QJsonObject member = team.value(QStringLiteral("members")).toArray().first().toObject();
        QVERIFY(!member.value(QStringLiteral("positions")).toArray().isEmpty());

        const Reply members = peer.call("GET", QStringLiteral("/teams/%1/members").arg(teamId));
        QCOMPARE(members.status, 200);
        QCOMPARE(members.array().size(), team.value(QStringLiteral("members")).toArray().size());
        const Reply statistics = peer.call("GET", QStringLiteral("/teams/%1/statistics").arg(teamId));
        QCOMPARE(statistics.object(), team.value(QStringLiteral("statistics")).toObject());
        QCOMPARE(peer.call("GET", QStringLiteral("/teams/999/statistics")).status, 404);
    }

    void oneTeamHasMoreThanAPageOfMembers()
    {
        TeamsPeer peer;
        bool found = false;
        for (const QJsonObject &team : peer.records(QStringLiteral("teams"))) {
            const qint64 teamId = team.value(QStringLiteral("id")).toInteger();
            const qsizetype members = peer.call("GET", QStringLiteral("/teams/%1/members").arg(teamId)).array().size();
            found |= members > 15 && team.value(QStringLiteral("members_count")).toInteger() > 15;
        }
        QVERIFY(found);
    }

    // Every answer that carries a team's member count agrees with its member list, also
    // after a member joins or leaves and for a team whose stored counter is wrong.
    void memberCountsFollowTheMemberList()
    {
        TeamsPeer peer;
        const qint64 ownTeam = peer.ownTeam();
        QJsonObject stale = *peer.store().find(QStringLiteral("teams"), ownTeam);
        stale.insert(QStringLiteral("members_count"), 3);
        peer.store().replace(QStringLiteral("teams"), stale);

        const auto listedCounts = [&peer] {
            QHash<qint64, qint64> counts;
            for (int page = 1;; ++page) {
                const QJsonObject answer = peer.call("GET", QStringLiteral("/teams?page=%1").arg(page)).object();
                for (const QJsonValue &team : answer.value(QStringLiteral("data")).toArray()) {
                    counts.insert(team.toObject().value(QStringLiteral("id")).toInteger(),
                                  team.toObject().value(QStringLiteral("members_count")).toInteger());
                }
                if (page >= answer.value(QStringLiteral("last_page")).toInt())
                    return counts;
            }
        };
        const auto checkEveryTeam = [&] {
            const QHash<qint64, qint64> listed = listedCounts();
            QCOMPARE(listed.size(), peer.records(QStringLiteral("teams")).size());
            for (auto team = listed.begin(); team != listed.end(); ++team) {
                const QJsonObject detail = peer.call("GET", QStringLiteral("/teams/%1").arg(team.key())).object();
                const qint64 members = detail.value(QStringLiteral("members")).toArray().size();
                QCOMPARE(team.value(), members);
                QCOMPARE(detail.value(QStringLiteral("members_count")).toInteger(), members);
                const QJsonObject statistics =
                    peer.call("GET", QStringLiteral("/teams/%1/statistics").arg(team.key())).object();
                if (statistics.contains(QStringLiteral("members_count")))
                    QCOMPARE(statistics.value(QStringLiteral("members_count")).toInteger(), members);
            }
        };
        checkEveryTeam();
        if (QTest::currentTestFailed())
            return;

        const QString path = QStringLiteral("/teams/%1/members").arg(ownTeam);
        const qint64 before = peer.call("GET", path).array().size();
        const qint64 joining = peer.registerUser(QStringLiteral("Koné"), QStringLiteral("Awa"),
                                                 QStringLiteral("awa@exemple.ci"), QStringLiteral("0708080808"));
        QCOMPARE(peer.call("POST", path,
                           {{QStringLiteral("id_utilisateur"), joining},
                            {QStringLiteral("poste"), QStringLiteral("Joueur")}})
                     .status,
                 201);
        QCOMPARE(listedCounts().value(ownTeam), before + 1);
        checkEveryTeam();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(peer.call("DELETE", path, {{QStringLiteral("id_utilisateur"), joining}}).status, 200);
        QCOMPARE(listedCounts().value(ownTeam), before);
    }

    void memberStatsAndDashboard()
    {
        TeamsPeer peer;
        qsizetype skills = 0, monthly = 0, recent = 0, tasks = 0, performers = 0;
        qint64 goals = 0, assists = 0;
        for (const QJsonObject &team : peer.records(QStringLiteral("teams"))) {
            const qint64 teamId = team.value(QStringLiteral("id")).toInteger();
            const QJsonObject stats = peer.call("GET", QStringLiteral("/teams/%1/member-stats").arg(teamId)).object();
            const QJsonObject counters = stats.value(QStringLiteral("stats")).toObject();
            for (auto it = counters.begin(); it != counters.end(); ++it) {
                bool numeric = false;
                it.key().toLongLong(&numeric);
                QVERIFY(numeric);
                goals += it.value()[QStringLiteral("buts")].toInteger();
                assists += it.value()[QStringLiteral("passes")].toInteger();
            }
            skills += stats.value(QStringLiteral("skills")).toArray().size();
            const QJsonObject dashboard = peer.call("GET", QStringLiteral("/teams/%1/dashboard").arg(teamId)).object();
            for (const char *key :
                 {"matches_played", "wins", "goals_scored", "shots_on_target", "average_goals", "points"})
                QVERIFY2(dashboard.value(QStringLiteral("statistics")).toObject().contains(QLatin1String(key)), key);
            QVERIFY(dashboard.value(QStringLiteral("activities")).toObject().value(QStringLiteral("items")).isArray());
            monthly += dashboard.value(QStringLiteral("results_by_month")).toArray().size();
            recent += dashboard.value(QStringLiteral("recent_matches")).toArray().size();
            tasks += dashboard.value(QStringLiteral("tasks")).toArray().size();
            performers += dashboard.value(QStringLiteral("top_performers")).toArray().size();
        }
        QVERIFY(skills > 0);
        QVERIFY2(goals > 0 && assists > 0, "the members' counters show goals and assists");
        QVERIFY(monthly > 0);
        QVERIFY(recent > 0);
        QVERIFY(tasks > 0);
        QVERIFY(performers > 0);
    }

    void dashboardAgreesWithTheRecords()
    {
        TeamsPeer peer;
        bool doneTask = false, notGiven = false, otherCategory = false;
        for (const QJsonObject &team : peer.records(QStringLiteral("teams"))) {
            const qint64 teamId = team.value(QStringLiteral("id")).toInteger();
            const QJsonObject dashboard = peer.call("GET", QStringLiteral("/teams/%1/dashboard").arg(teamId)).object();
            const QJsonObject figures = dashboard.value(QStringLiteral("statistics")).toObject();
            const QJsonObject statistics =
                peer.call("GET", QStringLiteral("/teams/%1/statistics").arg(teamId)).object();
            QCOMPARE(figures.value(QStringLiteral("matches_played")),
                     statistics.value(QStringLiteral("total_matches")));
            QCOMPARE(figures.value(QStringLiteral("wins")), statistics.value(QStringLiteral("wins")));
            QCOMPARE(figures.value(QStringLiteral("defeats")), statistics.value(QStringLiteral("defeats")));

            // Every member with a gender counted once.
            const QJsonArray members = peer.call("GET", QStringLiteral("/teams/%1/members").arg(teamId)).array();
            qint64 withGender = 0;
            for (const QJsonValue &member : members)
                withGender += member.toObject().value(QStringLiteral("genre")).toString().isEmpty() ? 0 : 1;
            qint64 counted = 0;
            const QJsonObject matrix = dashboard.value(QStringLiteral("category_matrix")).toObject();
            for (const QJsonValue &value : matrix) {
                const QJsonObject categories = value.toObject();
                for (auto it = categories.begin(); it != categories.end(); ++it) {
                    counted += it.value().toInteger();
                    notGiven |= it.key() == QStringLiteral("Non renseigné");
                    otherCategory |= it.key() == QLatin1String("U13");
                }
            }
            QCOMPARE(counted, withGender);
            for (const QJsonValue &task : dashboard.value(QStringLiteral("tasks")).toArray())
                doneTask |= task.toObject().value(QStringLiteral("statut")).toInt() == 2;
        }
        QVERIFY(doneTask);
        QVERIFY(notGiven);
        QVERIFY(otherCategory);
    }

    void aPlayersFiguresAgreeEverywhere()
    {
        TeamsPeer peer;
        // A new team and a new player, with one finished match: a goal and an assist, and a
        // goal and a card that were cancelled.
        const qint64 teamId =
            peer.call("POST", QStringLiteral("/teams"), {{QStringLiteral("nom"), QStringLiteral("Espoirs de Cocody")}})
                .object()
                .value(QStringLiteral("id"))
                .toInteger();
        const qint64 userId = peer.registerUser(QStringLiteral("Bamba"), QStringLiteral("Issa"),
                                                QStringLiteral("issa.bamba@exemple.ci"), QStringLiteral("0708091011"));
        QVERIFY(teamId > 0 && userId > 0);
        QCOMPARE(
            peer.call("POST", QStringLiteral("/teams/%1/members").arg(teamId),
                      {{QStringLiteral("id_utilisateur"), userId}, {QStringLiteral("poste"), QStringLiteral("Joueur")}})
                .status,
            201);
        const auto event = [&](const QString &kind, int statut) {
            return QJsonObject{{QStringLiteral("id_equipe"), teamId},
                               {QStringLiteral("id_utilisateur"), userId},
                               {QStringLiteral("jeu"), kind},
                               {QStringLiteral("statut"), statut}};
        };
        peer.store().insert(
            QStringLiteral("matches"),
            {{QStringLiteral("statut"), 3},
             {QStringLiteral("date_debut"), QStringLiteral("2026-03-14")},
             {QStringLiteral("heure_debut"), QStringLiteral("16:00:00")},
             {QStringLiteral("scores"),
              QJsonArray{QJsonObject{{QStringLiteral("id_equipe"), teamId},
                                     {QStringLiteral("buts"), 1},
                                     {QStringLiteral("buts_encaisses"), 0}}}},
             {QStringLiteral("game_events"),
              QJsonArray{event(QStringLiteral("Buts Marqués"), 1), event(QStringLiteral("Passes Décisives"), 1),
                         event(QStringLiteral("Buts Marqués"), 0), event(QStringLiteral("Cartons Jaunes"), 0)}}});

        const QJsonObject counters = peer.call("GET", QStringLiteral("/teams/%1/member-stats").arg(teamId))
                                         .object()
                                         .value(QStringLiteral("stats"))
                                         .toObject()
                                         .value(QString::number(userId))
                                         .toObject();
        QCOMPARE(
            counters,
            (QJsonObject{{QStringLiteral("buts"), 1}, {QStringLiteral("passes"), 1}, {QStringLiteral("cartons"), 0}}));
        const QJsonObject statistics = peer.call("GET", QStringLiteral("/users/%1/statistics").arg(userId)).object();
        QCOMPARE(statistics.value(QStringLiteral("total_goals")).toInteger(), 1);
        QCOMPARE(statistics.value(QStringLiteral("total_matches")).toInteger(), 1);
        QCOMPARE(statistics.value(QStringLiteral("events_by_type")).toObject(),
                 (QJsonObject{{QStringLiteral("Buts Marqués"), 1}, {QStringLiteral("Passes Décisives"), 1}}));
        const QJsonObject figures = peer.call("GET", QStringLiteral("/teams/%1/dashboard").arg(teamId))
                                        .object()
                                        .value(QStringLiteral("statistics"))
                                        .toObject();
        QCOMPARE(figures.value(QStringLiteral("goals_scored")).toInteger(), 1);
        QCOMPARE(figures.value(QStringLiteral("matches_played")).toInteger(), 1);
        QCOMPARE(figures.value(QStringLiteral("wins")).toInteger(), 1);
    }

    void aReEvaluationIsTheOneReadBack_data()
    {
        QTest::addColumn<bool>("sameMoment");
        QTest::newRow("later") << false;
        QTest::newRow("written at the same moment") << true;
    }

    void aReEvaluationIsTheOneReadBack()
    {
        QFETCH(bool, sameMoment);
        TeamsPeer peer;
        // An evaluated member of the manager's team, and the skill evaluated.
        const qint64 teamId = peer.ownTeam();
        const QJsonArray demoSkills = peer.call("GET", QStringLiteral("/teams/%1/member-stats").arg(teamId))
                                          .object()
                                          .value(QStringLiteral("skills"))
                                          .toArray();
        QVERIFY(!demoSkills.isEmpty());
        const QJsonObject evaluated = demoSkills.first().toObject();
        const qint64 userId = evaluated.value(QStringLiteral("id_utilisateur")).toInteger();
        const QString performance = evaluated.value(QStringLiteral("performance")).toString();
        const QString type = evaluated.value(QStringLiteral("type")).toString();
        const auto evaluate = [&](double value) {
            return peer
                .call("POST", QStringLiteral("/users/%1/performances").arg(userId),
                      {{QStringLiteral("id_equipe"), teamId},
                       {QStringLiteral("performance"), performance},
                       {QStringLiteral("valeur"), value},
                       {QStringLiteral("categorie"), evaluated.value(QStringLiteral("categorie"))},
                       {QStringLiteral("type"), type}})
                .status;
        };
        if (sameMoment) {
            peer.now = QDateTime::currentDateTimeUtc();
            QCOMPARE(evaluate(12.0), 201);
        }
        QCOMPARE(evaluate(97.5), 201);

        // The first evaluation of that skill is the new one, in the team's list as in the user's.
        const auto firstValue = [&](const QJsonArray &skills) {
            for (const QJsonValue &value : skills) {
                const QJsonObject skill = value.toObject();
                if (skill.value(QStringLiteral("id_utilisateur")).toInteger() == userId &&
                    skill.value(QStringLiteral("performance")).toString() == performance &&
                    skill.value(QStringLiteral("type")).toString() == type)
                    return skill.value(QStringLiteral("valeur")).toDouble();
            }
            return -1.0;
        };
        QCOMPARE(firstValue(peer.call("GET", QStringLiteral("/teams/%1/member-stats").arg(teamId))
                                .object()
                                .value(QStringLiteral("skills"))
                                .toArray()),
                 97.5);
        QCOMPARE(firstValue(peer.call("GET", QStringLiteral("/users/%1/performances?page=1").arg(userId))
                                .object()
                                .value(QStringLiteral("data"))
                                .toArray()),
                 97.5);
    }

    void uploadsALogo_data()
    {
        QTest::addColumn<QByteArray>("part");
        QTest::addColumn<QByteArray>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("ownTeam");
        QTest::addColumn<int>("status");

        QTest::newRow("a PNG") << QByteArray("logo") << QByteArray("ecusson.png") << pngBytes << true << 200;
        QTest::newRow("a client path is ignored")
            << QByteArray("logo") << QByteArray("../../devserver.sqlite") << pngBytes << true << 200;
        QTest::newRow("a GIF") << QByteArray("logo") << QByteArray("a.gif") << QByteArray("GIF89a........") << true
                               << 200;
        QTest::newRow("not an image") << QByteArray("logo") << QByteArray("a.png") << QByteArray("<svg></svg>") << true
                                      << 422;
        QTest::newRow("too large") << QByteArray("logo") << QByteArray("a.png")
                                   << pngBytes + QByteArray(2 * 1024 * 1024, 'x') << true << 422;
        QTest::newRow("another part") << QByteArray("photo") << QByteArray("a.png") << pngBytes << true << 422;
        QTest::newRow("another manager's team")
            << QByteArray("logo") << QByteArray("a.png") << pngBytes << false << 403;
    }

    void uploadsALogo()
    {
        QFETCH(QByteArray, part);
        QFETCH(QByteArray, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, ownTeam);
        QFETCH(int, status);
        TeamsPeer peer;
        const qint64 teamId = ownTeam ? peer.ownTeam() : peer.otherTeam();
        const Reply reply = peer.upload(QStringLiteral("/teams/%1/logo").arg(teamId), part, fileName, bytes);
        QCOMPARE(reply.status, status);
        if (status != 200)
            return;
        const QString logo = reply.object().value(QStringLiteral("logo")).toString();
        QVERIFY2(logo.startsWith(QStringLiteral("teams/logo_%1_").arg(teamId)), qPrintable(logo));
        QCOMPARE(reply.object().value(QStringLiteral("id")).toInteger(), teamId);
        QFile stored(peer.storagePath(logo));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), bytes);
        QCOMPARE(peer.send("GET", QStringLiteral("/storage/") + logo, {}, "application/json").body, bytes);
    }

    void addsUpdatesAndRemovesAMember()
    {
        TeamsPeer peer;
        const qint64 teamId = peer.ownTeam();
        const QString path = QStringLiteral("/teams/%1/members").arg(teamId);
        const Reply registered = peer.call("POST", QStringLiteral("/auth/register"),
                                           {{QStringLiteral("nom"), QStringLiteral("Yao")},
                                            {QStringLiteral("prenoms"), QStringLiteral("Aya")},
                                            {QStringLiteral("email"), QStringLiteral("aya@exemple.ci")},
                                            {QStringLiteral("telephone"), QStringLiteral("0707070707")},
                                            {QStringLiteral("pass"), QStringLiteral("k7PmQ2xZ")}});
        QCOMPARE(registered.status, 201);
        QVERIFY2(!registered.object().contains(QStringLiteral("token")), "a manager gets no session of the account");
        const qint64 userId =
            registered.object().value(QStringLiteral("user")).toObject().value(QStringLiteral("id")).toInteger();
        QVERIFY(userId > 0);

        const QJsonObject membership{{QStringLiteral("id_utilisateur"), userId},
                                     {QStringLiteral("poste"), QStringLiteral("Joueur")},
                                     {QStringLiteral("categorie"), QStringLiteral("U17")}};
        QCOMPARE(peer.call("POST", path, membership).status, 201);
        QCOMPARE(peer.call("POST", path,
                           {{QStringLiteral("id_utilisateur"), userId},
                            {QStringLiteral("poste"), QStringLiteral("Gardien de But")},
                            {QStringLiteral("taille"), 1.82},
                            {QStringLiteral("is_admin"), true}})
                     .status,
                 200);
        const QJsonArray members = peer.call("GET", path).array();
        const auto added = std::find_if(members.begin(), members.end(), [userId](const QJsonValue &member) {
            return member.toObject().value(QStringLiteral("id")).toInteger() == userId;
        });
        QVERIFY(added != members.end());
        const QJsonObject position = added->toObject().value(QStringLiteral("positions")).toArray().first().toObject();
        QCOMPARE(position.value(QStringLiteral("poste")).toString(), QStringLiteral("Gardien de But"));
        QCOMPARE(position.value(QStringLiteral("categorie")).toString(), QStringLiteral("U17"));
        QCOMPARE(position.value(QStringLiteral("taille")).toDouble(), 1.82);
        QVERIFY(!position.contains(QStringLiteral("is_admin")));

        QCOMPARE(peer.call("POST", path, {{QStringLiteral("id_utilisateur"), userId}}).status, 422);
        QCOMPARE(
            peer.call("POST", path,
                      {{QStringLiteral("id_utilisateur"), 99999}, {QStringLiteral("poste"), QStringLiteral("Joueur")}})
                .status,
            422);
        QCOMPARE(peer.call("POST", QStringLiteral("/teams/%1/members").arg(peer.otherTeam()), membership).status, 403);

        QCOMPARE(peer.call("DELETE", path, {{QStringLiteral("id_utilisateur"), userId}}).status, 200);
        QCOMPARE(peer.call("DELETE", path, {{QStringLiteral("id_utilisateur"), userId}}).status, 404);
        QCOMPARE(peer.call("GET", path).array().size(), members.size() - 1);
    }
};

KELZA_TEST_GUILESS_MAIN(TestDevServerTeams)
#include "tst_dev_server_teams.moc"
