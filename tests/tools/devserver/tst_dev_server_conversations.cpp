/*
 * Exercises the dev server's conversation endpoints: the user's list, the directory, details,
 * creation, membership, roles and messages. A test builds a GroupsPeer, which sends requests as
 * the signed-in user and can also read or rewrite the stored records directly, so that a reply can
 * be checked against what is stored. Throughout, a member's pivot.statut is 0 for banned, 1 for
 * member and 2 for administrator, while the owner is named apart, by the group's id_utilisateur.
 * The expectations rest on the exact subjects, members and counts of the demo data, so a change
 * there has to be matched here.
 */
#include "conversations_api.h"
#include "demo_messages.h"
#include "group_chat.h"
#include "signed_in_peer.h"
#include "support/test_main.h"
#include "users.h"

#include <QJsonArray>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>

using namespace kelza::devserver;
using namespace kelza::devserver::test;

namespace {

// The manager is a plain member of this group (my_statut 1). Its subject sorts first in the
// directory, which the expected lists below rely on.
const QString refereesGroup = QStringLiteral("Arbitres et officiels d'Abidjan");
// The groups that fill the demo manager's list, all with him as a member.
const QStringList crowdGroups = {"Bénévoles du club",      "Commission technique", "Défenseurs centraux",
                                 "Entraîneurs des jeunes", "Filles U17",           "Gardiens de but",
                                 "Intendance et matériel", "Jeunes arbitres",      "Navette du mercredi",
                                 "Tournoi de Yopougon",    "Vidéo et tactique"};

// The signed-in peer (the demo manager) with the demo groups by subject.
class GroupsPeer : public SignedInPeer
{
public:
    // Dereferences the lookup without a check, so the mail must belong to a stored account; tests
    // that delete an account take its id beforehand.
    qint64 userByMail(const QString &mail) { return recordId(*users::findByEmail(store(), mail)); }
    // Reads the store rather than the API, so it also finds groups the signed-in user may not see.
    // The subject must match exactly, and an unknown one gives an empty object.
    QJsonObject group(const QString &subject)
    {
        for (const QJsonObject &group : records(group_chat::conversationsTable)) {
            if (group.value(QStringLiteral("sujet")).toString() == subject)
                return group;
        }
        return {};
    }
    QJsonObject group(qint64 id) { return store().find(group_chat::conversationsTable, id).value_or(QJsonObject()); }

    // Gives the manager that place in the group: "owner", "administrator", "member",
    // "banned" or "outsider"; the administrator owns it otherwise.
    void placeManager(qint64 groupId, const QString &place)
    {
        QJsonObject stored = group(groupId);
        const qint64 adminId = userByMail(adminEmail);
        // Owner and administrator both get statut 2 below; this id is what tells them apart. Only
        // the id changes here: the administrator account is not added to the members.
        stored.insert("id_utilisateur", place == u"owner" ? managerId : adminId);
        QJsonArray members;
        // The manager's old entry is dropped first, so that adding him again below cannot list him
        // twice.
        for (const QJsonValue &member : stored.value("users").toArray()) {
            if (member.toObject().value("id").toInteger() != managerId)
                members.append(member);
        }
        // "outsider" is missing from this table on purpose: the lookup below then fails and he
        // stays out of the members, whereas "banned" keeps him in with statut 0.
        const QHash<QString, int> roles{{"owner", 2}, {"administrator", 2}, {"member", 1}, {"banned", 0}};
        if (roles.contains(place)) {
            QJsonObject me = users::personRef(*store().find(users::table, managerId));
            me.insert("pivot", QJsonObject{{"statut", roles.value(place)}});
            members.append(me);
        }
        stored.insert("users", members);
        // Written straight to the store, past the API's permission checks, and with updated_at
        // left as it was.
        store().replace(group_chat::conversationsTable, stored);
    }

    // The manager's role in the group; -1 when he is not in it.
    int roleOf(qint64 groupId, qint64 userId) { return group_chat::roleOf(group(groupId), userId).value_or(-1); }

    // Keeps the order of the answer, so callers can compare sorting as well as content. A reply
    // without a "data" array gives an empty list.
    QStringList subjects(const QString &apiPath)
    {
        QStringList names;
        for (const QJsonValue &group : call("GET", apiPath).object().value("data").toArray())
            names.append(group.toObject().value("sujet").toString());
        return names;
    }
};

// The members of a group as answered who are not banned.
int notBannedCount(const QJsonObject &group)
{
    const QJsonArray members = group.value("users").toArray();
    return int(std::count_if(members.begin(), members.end(), [](const QJsonValue &member) {
        // A member without a statut counts as an ordinary one, since the default is 1. Members
        // with 2, 1, 0 and no statut give 3.
        return member.toObject().value("pivot").toObject().value("statut").toInt(1) != 0;
    }));
}

} // namespace

// Qt Test runs the private slots as tests and pairs them by name: directory_data() fills the
// table, then directory() runs once for each of its rows. The tests share no fields; each builds
// its own peer.
class TestDevServerConversations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before the first test, so the standard paths already point to test
    // locations when a peer is built, and not to the user's real files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void theListHoldsTheUsersOwnGroupsOnly()
    {
        GroupsPeer peer;
        const QJsonArray mine = peer.call("GET", QStringLiteral("/conversations")).object().value("data").toArray();
        QStringList names;
        for (const QJsonValue &value : mine) {
            const QJsonObject group = value.toObject();
            names.append(group.value("sujet").toString());
            // The count is checked against the members of the same reply, so the two cannot drift
            // apart even if the demo data grows.
            QCOMPARE(group.value("users_count").toInt(), notBannedCount(group));
            QCOMPARE(group.value("owner").toObject().value("id"), group.value("id_utilisateur"));
            QVERIFY(group.value("users").toArray().first().toObject().value("pivot").toObject().contains("statut"));
            QVERIFY(group.value("last_message").isObject());
        }
        // Both lists are sorted because this test is about which groups are listed;
        // groupsComeByLatestActivity() checks their order.
        names.sort();
        QStringList expected =
            QStringList{refereesGroup, "Covoiturage du samedi", "Parents des Cadets", "Staff ES Plateau"} + crowdGroups;
        expected.sort();
        QCOMPARE(names, expected);
        // Four named groups and the eleven of the crowd make 15, and the constant of the demo
        // messages has to agree.
        QCOMPARE(names.size(), demo_messages::managerGroupCount);
        for (const QJsonValue &value : mine) {
            const QJsonObject group = value.toObject();
            const QString subject = group.value("sujet").toString();
            // He owns the staff group and administers the parents' group, and both give 2:
            // my_statut alone does not show who the owner is.
            const int expectedRole = subject == u"Staff ES Plateau" || subject == u"Parents des Cadets" ? 2 : 1;
            QCOMPARE(group.value("my_statut").toInt(), expectedRole);
            QCOMPARE(group.value("unread_count").toInt(), subject == u"Staff ES Plateau" ? 3 : 0);
        }
    }

    void demoGroupsShowEveryState()
    {
        GroupsPeer peer;
        // Taken from the store, since the list answered to the manager would leave out groups he
        // does not belong to.
        const QList<QJsonObject> groups = peer.records(group_chat::conversationsTable);
        auto count = [&groups](auto test) { return std::count_if(groups.begin(), groups.end(), test); };
        QVERIFY(count([](const QJsonObject &g) { return g.value("users").toArray().size() > 5; }) >= 1);
        QVERIFY(count([](const QJsonObject &g) {
                    // Here too a missing statut reads as 1, so only an explicit 0 counts as a ban.
                    for (const QJsonValue &m : g.value("users").toArray())
                        if (m.toObject().value("pivot").toObject().value("statut").toInt(1) == 0)
                            return true;
                    return false;
                }) >= 1);
        // This group covers the administrator who is not the owner: another user's id is in
        // id_utilisateur, yet the manager's role is 2.
        const QJsonObject cadets = peer.group(QStringLiteral("Parents des Cadets"));
        QVERIFY(cadets.value("id_utilisateur").toInteger() != peer.managerId);
        QCOMPARE(peer.roleOf(recordId(cadets), peer.managerId), 2);
        QVERIFY(count([&peer](const QJsonObject &g) {
                    // The negation tests whether there is a role at all, not its value: a banned
                    // manager has role 0, which is still a role, so such a group would not match.
                    return g.value("type") == "public" && !group_chat::roleOf(g, peer.managerId);
                }) >= 1);
        // Each of these fields has to occur both as null and as text in the demo groups, so that
        // clients meet both cases. The key is printed on failure, as the loop would otherwise hide
        // which one was missing.
        for (const QString key : {QStringLiteral("photo"), QStringLiteral("description"), QStringLiteral("type")}) {
            QVERIFY2(count([&key](const QJsonObject &g) { return g.value(key).isNull(); }) >= 1, qPrintable(key));
            QVERIFY2(count([&key](const QJsonObject &g) { return g.value(key).isString(); }) >= 1, qPrintable(key));
        }
    }

    void directory_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("subjects");
        const QString supporters = QStringLiteral("Supporters de l'ES Plateau");
        // Sixteen subjects: the manager's fifteen and the supporters' group, which he is not in.
        // Accented letters sort with their plain ones, so "Défenseurs" comes between "Covoiturage"
        // and "Entraîneurs".
        const QStringList ascending{refereesGroup,      crowdGroups[0], crowdGroups[1], "Covoiturage du samedi",
                                    crowdGroups[2],     crowdGroups[3], crowdGroups[4], crowdGroups[5],
                                    crowdGroups[6],     crowdGroups[7], crowdGroups[8], "Parents des Cadets",
                                    "Staff ES Plateau", supporters,     crowdGroups[9], crowdGroups[10]};
        QStringList descending = ascending;
        std::reverse(descending.begin(), descending.end());
        // Without an order parameter the directory has to come out ascending.
        QTest::newRow("everything, by subject") << "" << ascending;
        QTest::newRow("descending") << "?order=desc" << descending;
        // The capitals in the query must match "Plateau" in both subjects, and the search result
        // keeps the order asked for.
        QTest::newRow("search in any case")
            << "?search=PLATEAU&order=asc" << QStringList{"Staff ES Plateau", supporters};
        QTest::newRow("search, descending")
            << "?search=plateau&order=desc" << QStringList{supporters, "Staff ES Plateau"};
        QTest::newRow("nothing found") << "?search=zzz" << QStringList{};
    }
    void directory()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, subjects);
        GroupsPeer peer;
        QCOMPARE(peer.subjects(QStringLiteral("/conversations/discover") + query), subjects);
    }

    void directoryAndDetailHideOthersPrivateGroups()
    {
        GroupsPeer peer;
        const qint64 cadets = recordId(peer.group(QStringLiteral("Parents des Cadets")));
        // The ids come from the store, because the requests below include groups that the API
        // hides from the user asking.
        const qint64 supporters = recordId(peer.group(QStringLiteral("Supporters de l'ES Plateau")));
        const Reply outside = peer.call("GET", QStringLiteral("/conversations/%1").arg(supporters));
        QCOMPARE(outside.status, 200);
        // An outsider's role is null and not 0, since 0 would mean that he is banned.
        QVERIFY(outside.object().value("my_statut").isNull());
        QCOMPARE(outside.object().value("unread_count").toInt(), 0);
        QCOMPARE(peer.call("GET", QStringLiteral("/conversations/%1").arg(cadets)).object().value("my_statut").toInt(),
                 2);
        QCOMPARE(peer.call("GET", QStringLiteral("/conversations/99999")).status, 404);

        peer.signIn(adminEmail, adminPassword);
        // A private group of others gets the same 404 as the unknown id above, so the answer does
        // not reveal that it exists.
        QCOMPARE(peer.call("GET", QStringLiteral("/conversations/%1").arg(cadets)).status, 404);
        // The administrator's directory shrinks to three groups: the manager's other groups are
        // missing from it, even though this account may delete users.
        QCOMPARE(peer.subjects(QStringLiteral("/conversations/discover")),
                 (QStringList{refereesGroup, "Staff ES Plateau", "Supporters de l'ES Plateau"}));
    }

    void creatingAGroup()
    {
        GroupsPeer peer;
        // The clock is fixed so that updated_at can be compared exactly further down.
        peer.now = QDateTime(QDate(2026, 12, 17), QTime(9, 0), Qt::UTC);
        // Listed once before: the list read then does not keep the new group out.
        QVERIFY(!peer.subjects(QStringLiteral("/conversations")).contains(QStringLiteral("Vétérans")));
        // The spaces around the subject and the empty description are deliberate: the first must
        // be trimmed, the second stored as null.
        const Reply created = peer.call("POST", QStringLiteral("/conversations"),
                                        {{"sujet", " Vétérans "}, {"description", ""}, {"type", "prive"}});
        QCOMPARE(created.status, 201);
        const QJsonObject group = created.object();
        QCOMPARE(group.value("sujet").toString(), QStringLiteral("Vétérans"));
        QVERIFY(group.value("description").isNull());
        // The creator becomes the owner and also a member with statut 2, which is why the count
        // starts at 1 and not at 0.
        QCOMPARE(group.value("id_utilisateur").toInteger(), peer.managerId);
        QCOMPARE(group.value("my_statut").toInt(), 2);
        QCOMPARE(group.value("users_count").toInt(), 1);
        QCOMPARE(group.value("updated_at").toString(), QStringLiteral("2026-12-17T09:00:00.000Z"));
        QVERIFY(peer.subjects(QStringLiteral("/conversations")).contains(QStringLiteral("Vétérans")));
    }

    void refusedGroups_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("field");
        // Two spaces are not a subject: as creatingAGroup() shows, the subject is trimmed, which
        // leaves nothing here.
        QTest::newRow("empty subject") << QJsonObject{{"sujet", "  "}, {"type", "public"}} << "sujet";
        QTest::newRow("no subject") << QJsonObject{{"type", "public"}} << "sujet";
        QTest::newRow("unknown type") << QJsonObject{{"sujet", "G"}, {"type", "secret"}} << "type";
        // Types are matched by exact case, unlike the directory's search.
        QTest::newRow("capitalised type") << QJsonObject{{"sujet", "G"}, {"type", "Public"}} << "type";
        QTest::newRow("no type") << QJsonObject{{"sujet", "G"}} << "type";
    }
    void refusedGroups()
    {
        QFETCH(QJsonObject, body);
        QFETCH(QString, field);
        GroupsPeer peer;
        // The number of stored groups is taken before the request, so that a refusal which still
        // saved a record would be noticed.
        const qsizetype before = peer.records(group_chat::conversationsTable).size();
        const Reply refused = peer.call("POST", QStringLiteral("/conversations"), body);
        QCOMPARE(refused.status, 422);
        QVERIFY(refused.object().value("errors").toObject().contains(field));
        QCOMPARE(peer.records(group_chat::conversationsTable).size(), before);
    }

    // A banned member's lists hold only what he may read: the group leaves them, and its detail
    // is refused, whatever its type.
    void aBannedMemberNoLongerSeesTheGroup_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("seen");
        for (const QString subject : {QStringLiteral("Staff ES Plateau"), refereesGroup}) {
            // The member row is the control: it goes through the same rewriting of the record as
            // the banned one, so a difference between them comes from the ban alone.
            QTest::addRow("%s, member", qPrintable(subject)) << subject << "member" << true;
            QTest::addRow("%s, banned", qPrintable(subject)) << subject << "banned" << false;
        }
    }
    void aBannedMemberNoLongerSeesTheGroup()
    {
        QFETCH(QString, subject);
        QFETCH(QString, place);
        QFETCH(bool, seen);
        GroupsPeer peer;
        const qint64 groupId = recordId(peer.group(subject));
        peer.placeManager(groupId, place);
        const Reply detail = peer.call("GET", QStringLiteral("/conversations/%1").arg(groupId));
        QCOMPARE(detail.status, seen ? 200 : 404);
        QCOMPARE(detail.object().value("last_message").isObject(), seen);
        QCOMPARE(peer.subjects(QStringLiteral("/conversations")).contains(subject), seen);
        QCOMPARE(peer.subjects(QStringLiteral("/conversations/discover")).contains(subject), seen);
        // The messages answer a banned member with 403, while the detail above answers 404;
        // clients have to expect both.
        QCOMPARE(peer.call("GET", QStringLiteral("/conversations/%1/messages").arg(groupId)).status, seen ? 200 : 403);
    }

    // The count agrees with the members the group's page shows: neither banned nor removed
    // members count, and a removal lowers it at once.
    void memberCountsLeaveOutBannedMembers()
    {
        GroupsPeer peer;
        const QJsonObject stored = peer.group(QStringLiteral("Staff ES Plateau")); // the manager owns it
        const QString path = QStringLiteral("/conversations/%1").arg(recordId(stored));
        const QJsonObject before = peer.call("GET", path).object();
        // The members still include the banned one, so 8 are listed while 7 are counted.
        QCOMPARE(before.value("users").toArray().size(), 8);
        QCOMPARE(before.value("users_count").toInt(), 7);
        const qint64 arnaud = peer.userByMail("arnaud.gbagbo@kelza.test");
        // Setting statut 0 bans him, which takes the count from 7 to 6. The reply, a fresh detail
        // and the list must all show it.
        const Reply removed = peer.call("PUT", path + QStringLiteral("/users/%1").arg(arnaud), {{"statut", 0}});
        QCOMPARE(removed.status, 200);
        QCOMPARE(removed.object().value("users_count").toInt(), 6);
        QCOMPARE(peer.call("GET", path).object().value("users_count").toInt(), 6);
        for (const QJsonValue &group : peer.call("GET", "/conversations").object().value("data").toArray()) {
            if (recordId(group.toObject()) == recordId(stored))
                QCOMPARE(group.toObject().value("users_count").toInt(), 6);
        }
        // Adding a banned member again lifts the ban, so the count goes back from 6 to 7.
        QCOMPARE(peer.call("POST", path + "/users", {{"id_utilisateur", arnaud}}).object().value("users_count").toInt(),
                 7);
    }

    // Members are answered as their accounts are now: renamed ones with their new names, and
    // those whose accounts are gone left out.
    void membersAreAnsweredAsTheyAreNow()
    {
        GroupsPeer peer;
        const QJsonObject stored = peer.group(QStringLiteral("Staff ES Plateau"));
        const QString path = QStringLiteral("/conversations/%1").arg(recordId(stored));
        QCOMPARE(peer.call("PUT", QStringLiteral("/users/%1").arg(peer.managerId), {{"prenoms", "Jean-Marc"}}).status,
                 200);
        // The id has to be read before the account is deleted, as the lookup by mail needs an
        // existing account.
        const qint64 arnaud = peer.userByMail("arnaud.gbagbo@kelza.test");
        peer.signIn(adminEmail, adminPassword);
        QCOMPARE(peer.call("DELETE", QStringLiteral("/users/%1").arg(arnaud)).status, 200);
        // Back to the manager, because the detail and the list below must be answered from his
        // side.
        peer.signIn(managerEmail, managerPassword);

        const QJsonObject detail = peer.call("GET", path).object();
        // Stays empty if the group is not in the list; the check for the manager's id below then
        // fails.
        QJsonObject listed;
        for (const QJsonValue &group : peer.call("GET", "/conversations").object().value("data").toArray()) {
            if (recordId(group.toObject()) == recordId(stored))
                listed = group.toObject();
        }
        for (const QJsonObject &group : {detail, listed}) {
            QList<qint64> ids;
            for (const QJsonValue &value : group.value("users").toArray()) {
                const QJsonObject member = value.toObject();
                ids.append(member.value("id").toInteger());
                if (member.value("id").toInteger() == peer.managerId) {
                    QCOMPARE(member.value("prenoms").toString(), QStringLiteral("Jean-Marc"));
                    // Only the personal data is refreshed from the account; the role kept in the
                    // group must survive.
                    QCOMPARE(member.value("pivot").toObject().value("statut").toInt(), 2);
                }
            }
            QVERIFY(ids.contains(peer.managerId));
            QVERIFY(!ids.contains(arnaud));
            // Of the 8 stored members the deleted one is left out, which gives 7; one of those is
            // banned, so the count is 6.
            QCOMPARE(ids.size(), 7);
            QCOMPARE(group.value("users_count").toInt(), 6);
            QCOMPARE(group.value("owner").toObject().value("prenoms").toString(), QStringLiteral("Jean-Marc"));
        }
    }

    // The user's groups come by their latest activity, newest first; writing in one brings it
    // to the top.
    void groupsComeByLatestActivity()
    {
        GroupsPeer peer;
        const auto changeTimes = [&peer] {
            QStringList times;
            for (const QJsonValue &group : peer.call("GET", "/conversations").object().value("data").toArray())
                times.append(group.toObject().value("updated_at").toString());
            return times;
        };
        const QStringList before = changeTimes();
        // Newest first means ascending when read backwards, hence the reverse iterators. The times
        // can be compared as text because they start with the year and have a fixed width.
        QVERIFY(std::is_sorted(before.rbegin(), before.rend()));
        // If all times were equal, the check above would pass in any order; this makes sure that
        // they differ.
        QVERIFY(before.first() > before.last());
        const QStringList subjects = peer.subjects(QStringLiteral("/conversations"));
        const qint64 last = recordId(peer.group(subjects.last()));
        QCOMPARE(
            peer.call("POST", QStringLiteral("/conversations/%1/messages").arg(last), {{"message", "Bonjour"}}).status,
            201);
        const QStringList after = peer.subjects(QStringLiteral("/conversations"));
        QCOMPARE(after.first(), subjects.last());
        // The other groups keep their order: with A, B, C, writing in C must give C, A, B.
        QCOMPARE(after.mid(1), subjects.first(subjects.size() - 1));
    }

    void whoMayDoWhat_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("write");
        QTest::addColumn<int>("status");
        const QStringList places{"owner", "administrator", "member", "banned", "outsider"};
        // Each list of statuses follows the order of places, so the two must be changed together.
        // For "leave", the first status, 422, belongs to the owner, who cannot leave his own
        // group.
        const QList<std::pair<QString, QList<int>>> writes{
            {"edit", {200, 403, 403, 403, 403}},
            {"add a user", {200, 200, 403, 403, 403}},
            {"name an administrator", {200, 200, 403, 403, 403}},
            {"join", {200, 200, 200, 403, 200}},
            {"leave", {422, 200, 200, 403, 403}},
            {"write", {201, 201, 201, 403, 403}},
        };
        // Six writes for five places give 30 rows, each named after both so that a failure points
        // to its cell.
        for (const auto &[write, statuses] : writes) {
            for (qsizetype i = 0; i < places.size(); ++i)
                QTest::addRow("%s, %s", qPrintable(places[i]), qPrintable(write)) << places[i] << write << statuses[i];
        }
    }
    void whoMayDoWhat()
    {
        QFETCH(QString, place);
        QFETCH(QString, write);
        QFETCH(int, status);
        GroupsPeer peer;
        const qint64 groupId = recordId(peer.group(refereesGroup));
        // He must already be in the group, since changing his role is expected to succeed; the
        // other account is the one to be added.
        const qint64 serge = peer.userByMail("serge.yao@kelza.test");
        const qint64 yann = peer.userByMail("yann.kouadio@kelza.test");
        peer.placeManager(groupId, place);
        // Taken after the manager has been placed, so that a difference found later comes from the
        // request and not from the setup.
        const QJsonObject before = peer.group(groupId);
        peer.now = QDateTime(QDate(2026, 12, 17), QTime(10, 30), Qt::UTC);
        const QString path = QStringLiteral("/conversations/%1").arg(groupId);

        Reply reply;
        if (write == u"edit")
            reply = peer.call("PUT", path, {{"sujet", "Officiels"}, {"description", ""}, {"type", "prive"}});
        else if (write == u"add a user")
            reply = peer.call("POST", path + "/users", {{"id_utilisateur", yann}});
        else if (write == u"name an administrator")
            reply = peer.call("PUT", path + QStringLiteral("/users/%1").arg(serge), {{"statut", 2}});
        else if (write == u"join")
            reply = peer.call("POST", path + "/join");
        else if (write == u"leave")
            reply = peer.call("POST", path + "/leave");
        else
            reply = peer.call("POST", path + "/messages", {{"message", "Bonjour"}});
        QCOMPARE(reply.status, status);

        const QJsonObject after = peer.group(groupId);
        // Refused writes end here, and so do messages and joins by someone already in the group. A
        // refused edit, addition, role change or departure must leave the whole record as it was,
        // updated_at included.
        if (status >= 300 || write == u"write" || (write == u"join" && place != u"outsider")) {
            if (write != u"write" && write != u"join")
                QCOMPARE(after, before);
            return;
        }
        // Accepted changes to the group or its members count as activity, so they must carry the
        // fixed time set above.
        QCOMPARE(after.value("updated_at").toString(), QStringLiteral("2026-12-17T10:30:00.000Z"));
        // The answered count is checked against the stored members, which shows that the reply was
        // made after the change.
        QCOMPARE(reply.object().value("users_count").toInt(), notBannedCount(after));
        if (write == u"edit") {
            QCOMPARE(after.value("sujet").toString(), QStringLiteral("Officiels"));
            QVERIFY(after.value("description").isNull());
            QCOMPARE(after.value("type").toString(), QStringLiteral("prive"));
        } else if (write == u"add a user") {
            QCOMPARE(peer.roleOf(groupId, yann), 1);
        } else if (write == u"name an administrator") {
            QCOMPARE(peer.roleOf(groupId, serge), 2);
        } else if (write == u"join") {
            QCOMPARE(peer.roleOf(groupId, peer.managerId), 1);
            QCOMPARE(reply.object().value("my_statut").toInt(), 1);
        } else {
            // Leaving removes the entry altogether, giving -1; a ban would have kept it with role
            // 0.
            QCOMPARE(peer.roleOf(groupId, peer.managerId), -1);
        }
    }

    void roleChangesTheyMayNotMake()
    {
        GroupsPeer peer;
        const QJsonObject cadets = peer.group(QStringLiteral("Parents des Cadets")); // the manager administers it
        const QString path = QStringLiteral("/conversations/%1/users/").arg(recordId(cadets));
        const qint64 owner = cadets.value("id_utilisateur").toInteger();
        // Any member will do who is neither the owner nor the manager, as those two are refused
        // for other reasons.
        qint64 member = 0;
        for (const QJsonValue &m : cadets.value("users").toArray()) {
            const qint64 id = m.toObject().value("id").toInteger();
            if (id != owner && id != peer.managerId)
                member = id;
        }
        // Even an administrator may not ban the owner, nor change his own role.
        QCOMPARE(peer.call("PUT", path + QString::number(owner), {{"statut", 0}}).status, 403);
        QCOMPARE(peer.call("PUT", path + QString::number(peer.managerId), {{"statut", 1}}).status, 403);
        // Roles run from 0 to 2 and must be numbers: 3 and -1 are out of range, and "1" is text.
        QCOMPARE(peer.call("PUT", path + QString::number(member), {{"statut", 3}}).status, 422);
        QCOMPARE(peer.call("PUT", path + QString::number(member), {{"statut", -1}}).status, 422);
        QCOMPARE(peer.call("PUT", path + QString::number(member), {{"statut", "1"}}).status, 422);
        QCOMPARE(
            peer.call("PUT", path + QString::number(peer.userByMail("serge.yao@kelza.test")), {{"statut", 1}}).status,
            404);
        // The same member and the same user succeed with a valid value, so the 422 answers above
        // were about the value.
        QCOMPARE(peer.call("PUT", path + QString::number(member), {{"statut", 0}}).status, 200);
        QCOMPARE(peer.roleOf(recordId(cadets), member), 0);
    }

    void addingPeople()
    {
        GroupsPeer peer;
        const QJsonObject staff = peer.group(QStringLiteral("Staff ES Plateau")); // the manager owns it
        const qint64 banned = peer.userByMail("christian.nguessan@kelza.test");
        // Makes sure of the starting point: if he were not banned, the return to role 1 below
        // would prove nothing.
        QCOMPARE(peer.roleOf(recordId(staff), banned), 0);
        const QString path = QStringLiteral("/conversations/%1/users").arg(recordId(staff));
        QCOMPARE(peer.call("POST", path, {{"id_utilisateur", banned}}).status, 200);
        QCOMPARE(peer.roleOf(recordId(staff), banned), 1);
        // An unknown account in the body is invalid input, 422, whereas an unknown group in the
        // path gives 404. An id sent as text is refused as well.
        QCOMPARE(peer.call("POST", path, {{"id_utilisateur", 99999}}).status, 422);
        QCOMPARE(peer.call("POST", path, {{"id_utilisateur", "5"}}).status, 422);
        // An administrator of the group stays one when added again.
        const qint64 admin = peer.userByMail(adminEmail);
        peer.call("PUT", path + QStringLiteral("/%1").arg(admin), {{"statut", 2}});
        // The record was read at the start, so its size still includes the member banned then. He
        // has been let back in, so all 8 must count now.
        QCOMPARE(peer.call("POST", path, {{"id_utilisateur", admin}}).object().value("users_count").toInt(),
                 staff.value("users").toArray().size());
        // Adding someone gives role 1 to a banned member, but must not lower an administrator to
        // it.
        QCOMPARE(peer.roleOf(recordId(staff), admin), 2);
    }

    void joiningAPrivateGroupIsRefused()
    {
        GroupsPeer peer;
        peer.signIn(adminEmail, adminPassword);
        const qint64 cadets = recordId(peer.group(QStringLiteral("Parents des Cadets")));
        // Joining tells a private group, 403, from one that does not exist, 404, while reading its
        // detail as the same user gives 404.
        QCOMPARE(peer.call("POST", QStringLiteral("/conversations/%1/join").arg(cadets)).status, 403);
        QCOMPARE(peer.call("POST", QStringLiteral("/conversations/99999/join")).status, 404);
    }
};

// The test class is declared in this source file and not in a header, so the generated moc file
// has to be included after it.
KELZA_TEST_GUILESS_MAIN(TestDevServerConversations)
#include "tst_dev_server_conversations.moc"
