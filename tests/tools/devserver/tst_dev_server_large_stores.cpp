#include "activities_api.h"
#include "answer_checks.h"
#include "group_chat.h"
#include "server_context.h"
#include "signed_in_peer.h"
#include "support/test_main.h"
#include "teams_api.h"
#include "users.h"

#include <QDate>
#include <QJsonArray>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>

using namespace kelza::devserver;
using namespace kelza::devserver::test;

namespace {

QList<qint64> idsInLargeStore(const QJsonArray &items)
{
    QList<qint64> ids;
    for (const QJsonValue &item : items)
        ids.append(item.toObject().value(QStringLiteral("id")).toInteger());
    return ids;
}

// The answer keeps the bounds of every answer (AnswerChecks), or the test fails with what it
// breaks.
#define VERIFY_BOUNDED(reply)                                                                                          \
    do {                                                                                                               \
        QCOMPARE((reply).status, 200);                                                                                 \
        const QStringList faults = AnswerChecks::faults((reply).body);                                                 \
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));                                     \
    } while (false)

} // namespace

// Stores filled as one account, or many, may fill them: every answer stays under 1 MB and
// still shows what the others had before.
class TestDevServerLargeStores : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // A thousand accounts with the longest names join the demo manager's public group. His
    // groups and everyone's directory still show every other group, the crowded one with its
    // first 50 members and their count.
    void thousandMembersOfOneGroupHideNoOtherGroup()
    {
        SignedInPeer peer;
        const qint64 groupsBefore =
            peer.call("GET", QStringLiteral("/conversations")).object().value("total").toInteger();
        const Reply created = peer.call("POST", QStringLiteral("/conversations"),
                                        {{QStringLiteral("sujet"), QStringLiteral("A") + heaviestText(999, 0)},
                                         {QStringLiteral("description"), heaviestText(1000, 0)},
                                         {QStringLiteral("type"), QStringLiteral("public")}});
        QCOMPARE(created.status, 201);
        const qint64 groupId = created.object().value("id").toInteger();
        // The accounts and their joins are written to the store, as a thousand sign-ups and
        // joins leave it: made through the requests, they would spend a minute deriving
        // password keys.
        RecordStore &store = peer.store();
        QJsonObject group = *store.find(group_chat::conversationsTable, groupId);
        QJsonArray members = group.value(QStringLiteral("users")).toArray();
        for (int n = 0; n < 1000; ++n) {
            const QJsonObject user =
                store.insert(users::table,
                             {{QStringLiteral("nom"), heaviestText(100, n)},
                              {QStringLiteral("prenoms"), heaviestText(150, n)},
                              {QStringLiteral("email"), QStringLiteral("membre%1@kelza.test").arg(n)},
                              {QStringLiteral("avatar"), QJsonValue::Null},
                              {QStringLiteral("statut"), 1}});
            QJsonObject member = users::personRef(user);
            member.insert(QStringLiteral("pivot"), QJsonObject{{QStringLiteral("statut"), 1}});
            members.append(member);
        }
        group.insert(QStringLiteral("users"), members);
        store.replace(group_chat::conversationsTable, group);

        const Reply mine = peer.call("GET", QStringLiteral("/conversations"));
        peer.signIn(adminEmail, adminPassword);
        const Reply directory = peer.call("GET", QStringLiteral("/conversations/discover"));

        VERIFY_BOUNDED(mine);
        const QJsonObject page = mine.object();
        QCOMPARE(page.value("total").toInteger(), groupsBefore + 1);
        const QJsonArray groups = page.value("data").toArray();
        QCOMPARE(groups.size(), groupsBefore + 1);
        const QJsonObject crowded = groups.first().toObject();
        QCOMPARE(crowded.value("id").toInteger(), groupId);
        QCOMPARE(crowded.value("users").toArray().size(), answerBounds.embeddedItems);
        QCOMPARE(crowded.value("users_total").toInteger(), 1001);
        QCOMPARE(crowded.value("users_count").toInteger(), 1001);
        VERIFY_BOUNDED(directory);
        const QJsonArray found = directory.object().value("data").toArray();
        QCOMPARE(found.size(), directory.object().value("total").toInteger());
        QVERIFY(found.size() > 1);
        QVERIFY(idsInLargeStore(found).contains(groupId));
    }

    // The demo manager plans 600 activities of the longest contents this month, one a second.
    // The lists of activities and the month of the calendar stay under 1 MB for everyone,
    // with the newest activities, the demo matches of the month and the whole counts.
    void sixHundredLongActivitiesStayUnderOneMegabyte()
    {
        SignedInPeer peer;
        peer.now = QDateTime::currentDateTimeUtc();
        const QDate today = peer.now.date();
        const QDate first(today.year(), today.month(), 1);
        const QDate last = first.addMonths(1).addDays(-1);
        const qsizetype before = peer.records(ActivitiesApi::table).size();
        const Reply reply = peer.call("POST", QStringLiteral("/activities"),
                                      {{QStringLiteral("titre"), heaviestText(1000, 0)},
                                       {QStringLiteral("contenu"), heaviestText(20000, 0)},
                                       {QStringLiteral("lieu"), heaviestText(150, 0)},
                                       {QStringLiteral("date"), first.toString(Qt::ISODate)},
                                       {QStringLiteral("heure"), QStringLiteral("18:30")}});
        QCOMPARE(reply.status, 201);
        QList<qint64> planned{reply.object().value("id").toInteger()};
        // The others are copies of it written to the store, as the same request leaves them:
        // sent one by one, their 60 KB bodies would take half a minute.
        const QJsonObject model = *peer.store().find(ActivitiesApi::table, planned.first());
        for (int n = 1; n < 600; ++n) {
            const QString time = ServerContext::timestamp(peer.now.addSecs(n));
            QJsonObject copy = model;
            copy.remove(QStringLiteral("id"));
            copy.insert(QStringLiteral("titre"), heaviestText(1000, n));
            copy.insert(QStringLiteral("contenu"), heaviestText(20000, n));
            copy.insert(QStringLiteral("date"), first.addDays(n % first.daysInMonth()).toString(Qt::ISODate));
            copy.insert(QStringLiteral("created_at"), time);
            copy.insert(QStringLiteral("updated_at"), time);
            planned.append(recordId(peer.store().insert(ActivitiesApi::table, copy)));
        }
        peer.now = peer.now.addSecs(600);
        const QString month =
            QStringLiteral("/calendar?from=%1&to=%2").arg(first.toString(Qt::ISODate), last.toString(Qt::ISODate));

        const Reply mine = peer.call("GET", QStringLiteral("/activities/my"));
        peer.signIn(adminEmail, adminPassword);
        const Reply all = peer.call("GET", QStringLiteral("/activities?past=1"));
        const Reply newestPage = peer.call("GET", QStringLiteral("/activities?per_page=100"));
        const Reply calendar = peer.call("GET", month);

        for (const Reply *list : {&mine, &all, &newestPage}) {
            VERIFY_BOUNDED(*list);
            const QList<qint64> shown = idsInLargeStore(list->object().value("data").toArray());
            QVERIFY(shown.size() >= 10);
            QVERIFY2(list->body.size() > answerBounds.answerBytes - answerBounds.itemBytes,
                     QByteArray::number(list->body.size()));
            // The newest, in the order of the list.
            QList<qint64> newest = planned.mid(planned.size() - shown.size());
            if (list == &newestPage)
                std::reverse(newest.begin(), newest.end());
            QCOMPARE(shown, newest);
        }
        QCOMPARE(all.object().value("total").toInteger(), before + 600);
        QCOMPARE(newestPage.object().value("total").toInteger(), before + 600);
        QVERIFY(mine.object().value("total").toInteger() >= 600);
        VERIFY_BOUNDED(calendar);
        const QJsonObject days = calendar.object();
        QVERIFY(days.value("activities_total").toInteger() >= 600);
        QVERIFY(days.value("activities").toArray().size() >= 10);
        // The demo matches of the month share the room.
        QVERIFY(!days.value("matches").toArray().isEmpty());
    }

    // The demo manager puts a player in 400 teams of his, with details of the longest texts.
    // The directory's pages and the player's profile stay under 1 MB: every user of a page
    // shown, the player with the memberships that fit and their count; a team's members show
    // his post in that team.
    void fourHundredMembershipsOfOneUserStayUnderOneMegabyte()
    {
        SignedInPeer peer;
        peer.now = QDateTime::currentDateTimeUtc();
        const QJsonObject firstPage = peer.call("GET", QStringLiteral("/users")).object();
        const qint64 playerId = firstPage.value("data").toArray().first().toObject().value("id").toInteger();
        const qsizetype held = peer.call("GET", QStringLiteral("/users/%1/positions").arg(playerId)).array().size();
        const Reply team = peer.call("POST", QStringLiteral("/teams"), {{QStringLiteral("nom"), heaviestText(100, 0)}});
        QCOMPARE(team.status, 201);
        QList<qint64> teams{team.object().value("id").toInteger()};
        QJsonObject details{{QStringLiteral("id_utilisateur"), playerId},
                            {QStringLiteral("type"), heaviestText(32, 0)}};
        for (const char *detail :
             {"poste", "categorie", "pied_fort", "numero_de_maillot", "taille", "poids", "nationalite"})
            details.insert(QLatin1String(detail), heaviestText(1000, 0));
        const Reply post = peer.call("POST", QStringLiteral("/teams/%1/members").arg(teams.first()), details);
        QCOMPARE(post.status, 201);
        // The other teams and posts are copies of these written to the store, as the same
        // requests leave them: 800 requests with their bodies would take half a minute.
        const QJsonObject teamModel = *peer.store().find(TeamsApi::table, teams.first());
        const QJsonObject postModel = post.object().value("position").toObject();
        for (int n = 1; n < 400; ++n) {
            QJsonObject teamCopy = teamModel;
            teamCopy.remove(QStringLiteral("id"));
            teamCopy.insert(QStringLiteral("nom"), heaviestText(100, n));
            teams.append(recordId(peer.store().insert(TeamsApi::table, teamCopy)));
            QJsonObject postCopy = postModel;
            postCopy.remove(QStringLiteral("id"));
            postCopy.insert(QStringLiteral("id_equipe"), teams.last());
            peer.store().insert(TeamsApi::positionsTable, postCopy);
        }

        peer.signIn(adminEmail, adminPassword);
        const Reply directory = peer.call("GET", QStringLiteral("/users"));
        const Reply hundred = peer.call("GET", QStringLiteral("/users?per_page=100"));
        const Reply profile = peer.call("GET", QStringLiteral("/users/%1").arg(playerId));
        const Reply lastTeam = peer.call("GET", QStringLiteral("/teams/%1").arg(teams.last()));

        for (const Reply *page : {&directory, &hundred}) {
            VERIFY_BOUNDED(*page);
            const QJsonObject object = page->object();
            QCOMPARE(object.value("data").toArray().size(),
                     std::min(object.value("per_page").toInteger(), object.value("total").toInteger()));
            const QJsonObject player = object.value("data").toArray().first().toObject();
            QCOMPARE(player.value("id").toInteger(), playerId);
            QVERIFY(!player.value("positions").toArray().isEmpty());
            QCOMPARE(player.value("positions_total").toInteger(), held + 400);
        }
        VERIFY_BOUNDED(profile);
        QCOMPARE(profile.object().value("positions_total").toInteger(), held + 400);
        QVERIFY(profile.object().value("positions").toArray().size() >= 10);
        VERIFY_BOUNDED(lastTeam);
        const QJsonArray members = lastTeam.object().value("members").toArray();
        QCOMPARE(members.size(), 1);
        const QJsonArray posts = members.first().toObject().value("positions").toArray();
        QVERIFY(!posts.isEmpty());
        QCOMPARE(posts.first().toObject().value("id_equipe").toInteger(), teams.last());
    }
};

KELZA_TEST_GUILESS_MAIN(TestDevServerLargeStores)
#include "tst_dev_server_large_stores.moc"
