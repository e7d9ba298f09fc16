/*
 * Checks the administration routes of the dev server: who may use them, what the demo data offers,
 * how tables are paged, sorted, filtered and counted, and what changing statuses, administrators
 * and plans does. AdminPeer signs in as the administrator on top of the manager's session, while
 * tests of refusals or of ordinary access use a plain SignedInPeer. Many expected numbers are
 * fixed counts of the demo data, so adding or removing a demo record means updating them. Writes
 * are confirmed in the store, and refused ones must leave it as it was.
 */
#include "admin_api.h"
#include "competitions.h"
#include "matches.h"
#include "plans_api.h"
#include "signed_in_peer.h"
#include "support/test_main.h"
#include "users.h"

#include <QJsonArray>
#include <QStandardPaths>
#include <QTest>

using namespace kelza::devserver;
using namespace kelza::devserver::test;

namespace {

// Compared with the server's message character by character, so the two texts must change
// together.
const QString adminsOnly = QStringLiteral("Accès réservé aux administrateurs.");

// The demo manager's peer, signed in again as the administrator.
class AdminPeer : public SignedInPeer
{
public:
    // The base class has already signed the manager in, so managerId still names him while token
    // is now the administrator's.
    AdminPeer() { signIn(adminEmail, adminPassword); }

    // Keeps only the rows of a page. A refused call has no data and gives an empty array, so
    // callers check for rows before relying on them. The query must come already percent-encoded.
    QJsonArray rows(const QString &pathAndQuery) { return call("GET", pathAndQuery).object().value("data").toArray(); }

    // Gives 0 when no account has this e-mail.
    qint64 userId(const QString &email)
    {
        const auto user = users::findByEmail(store(), email);
        return user ? recordId(*user) : 0;
    }
};

// A null age becomes -1, which no real age can be, so the tests can count the unknown ones and see
// where they were placed.
QList<qint64> agesOf(const QJsonArray &rows)
{
    QList<qint64> ages;
    for (const QJsonValue &row : rows)
        ages.append(row.toObject().value("age").isNull() ? -1 : row.toObject().value("age").toInteger());
    return ages;
}

} // namespace

class TestDevServerAdmin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Covers reading, status changes, the administrator role and the plans, so that a route left
    // without the check shows up as a row of its own.
    void aManagerIsRefused_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("users") << QByteArray("GET") << "/admin/users";
        QTest::newRow("teams") << QByteArray("GET") << "/admin/teams";
        QTest::newRow("venues") << QByteArray("GET") << "/admin/fields";
        QTest::newRow("competitions") << QByteArray("GET") << "/admin/competitions";
        QTest::newRow("a status") << QByteArray("PUT") << "/admin/teams/1/status";
        QTest::newRow("the role") << QByteArray("POST") << "/admin/admins";
        QTest::newRow("a revocation") << QByteArray("DELETE") << "/admin/admins/1";
        QTest::newRow("the plans") << QByteArray("GET") << "/admin/plans";
        QTest::newRow("a new plan") << QByteArray("POST") << "/plans";
        QTest::newRow("a plan's edit") << QByteArray("PUT") << "/plans/1";
        QTest::newRow("a plan's removal") << QByteArray("DELETE") << "/plans/1";
    }

    void aManagerIsRefused()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        SignedInPeer peer;
        // The body holds a usable field for several of the routes, so a 403 cannot be mistaken for
        // a complaint about missing data.
        const Reply reply = peer.call(method, path, QJsonObject{{"statut", 0}, {"id_utilisateur", 2}, {"nom", "X"}});
        QCOMPARE(reply.status, 403);
        // The message is checked too, as a 403 could also come from some other rule.
        QCOMPARE(reply.object().value("message").toString(), adminsOnly);
        // The body asked for status 0; team 1 must still have its 1.
        QCOMPARE(peer.store().find(QStringLiteral("teams"), 1)->value("statut").toInt(), 1);
        // Six is the number of demo plans, so none was added by the POST or removed by the DELETE.
        QCOMPARE(peer.records(PlansApi::table).size(), 6);
    }

    // Pins the size and the variety of the demo data. Other tests of this class rely on the same
    // numbers, so this one fails first and most clearly when the data changes.
    void demoDataShowsEveryState()
    {
        AdminPeer peer;
        const QList<QJsonObject> accounts = peer.records(users::table);
        QCOMPARE(accounts.size(), 64);
        QSet<int> statuses;
        int blocked = 0, withoutEmail = 0, withoutGenre = 0, withoutBirth = 0, adminsOfStatus1 = 0;
        for (const QJsonObject &user : accounts) {
            statuses.insert(user.value("statut").toInt());
            // A bool adds 0 or 1, so these lines count the accounts for which the condition holds.
            blocked += user.value("is_blocked").toBool();
            // A missing key gives an undefined value, for which isNull is false; both forms of
            // absence have to be tested.
            withoutEmail += user.value("email").isNull() || !user.contains("email");
            withoutGenre += user.value("genre").isNull() || !user.contains("genre");
            withoutBirth += user.value("date_de_naissance").isNull() || !user.contains("date_de_naissance");
            adminsOfStatus1 += users::isAdmin(user) && user.value("statut").toInt() == 1;
        }
        QCOMPARE(statuses, (QSet<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        QVERIFY(blocked >= 2);
        QVERIFY(withoutEmail >= 2 && withoutGenre >= 2 && withoutBirth >= 2);
        // Exactly one administrator has status 1; the others have another status.
        QCOMPARE(adminsOfStatus1, 1);
        QVERIFY(!peer.rows("/admin/users?per_page=100").isEmpty());
        int withoutCategory = 0;
        // The category belongs to the served row, not to the account record counted above, so it
        // is read through the route.
        for (const QJsonValue &row : peer.rows("/admin/users?per_page=100"))
            withoutCategory += row.toObject().value("categorie").isNull();
        QVERIFY(withoutCategory >= 2);

        QCOMPARE(peer.records(QStringLiteral("teams")).size(), 17);
        QCOMPARE(peer.records(QStringLiteral("fields")).size(), 13);
        QCOMPARE(peer.records(competitions::table).size(), 13);
        // Tells whether at least one record of a table satisfies the condition.
        const auto some = [&peer](const QString &table, auto test) {
            const QList<QJsonObject> records = peer.records(table);
            return std::any_of(records.begin(), records.end(), test);
        };
        // Statuses above 3 are not accepted by the status route for teams, yet stored records may
        // hold them and the tables have to show them.
        QVERIFY(some("teams", [](const QJsonObject &t) { return t.value("statut").toInt() > 3; }));
        QVERIFY(some("teams", [](const QJsonObject &t) { return t.value("owner").isNull(); }));
        QVERIFY(some("teams", [](const QJsonObject &t) { return t.value("lieu").isNull(); }));
        QVERIFY(some("fields", [](const QJsonObject &f) { return f.value("statut").toInt() > 3; }));
        QVERIFY(some("fields", [](const QJsonObject &f) { return f.value("owner").isNull(); }));
        QVERIFY(some("fields", [](const QJsonObject &f) { return f.value("lieu").isNull(); }));
        QVERIFY(some("fields", [](const QJsonObject &f) { return f.value("photo").isNull(); }));
        // Each of these needs an explicit null in the stored record.
        QVERIFY(some(competitions::table, [](const QJsonObject &c) { return c.value("description").isNull(); }));
        QVERIFY(some(competitions::table, [](const QJsonObject &c) { return c.value("saison").isNull(); }));
        QVERIFY(some(competitions::table, [](const QJsonObject &c) { return c.value("owner").isNull(); }));

        const QJsonArray plans = peer.call("GET", "/admin/plans").array();
        QCOMPARE(plans.size(), 6);
        int active = 0, free = 0, decimals = 0, bare = 0;
        QList<int> inactive;
        for (const QJsonValue &value : plans) {
            const QJsonObject plan = value.toObject();
            // Plans whose status is not 1 are only listed by status; the counters below describe
            // the active ones.
            if (plan.value("statut").toInt() != 1) {
                inactive.append(plan.value("statut").toInt());
                continue;
            }
            ++active;
            free += plan.value("prix").toDouble() == 0;
            // True for a price with a fractional part, for instance 2500.5, whose floor is 2500.
            decimals += plan.value("prix").toDouble() != std::floor(plan.value("prix").toDouble());
            bare += plan.value("image").isNull() && plan.value("description").isNull();
        }
        // Four active plans, of which one is free, one has decimals and one has neither image nor
        // description. Comparing lists shows all four counters at once when one is off.
        QCOMPARE((QList<int>{active, free, decimals, bare}), (QList<int>{4, 1, 1, 1}));
        // The order matters here: the list follows the order in which the plans are served.
        QCOMPARE(inactive, (QList<int>{0, 2}));
    }

    // What the venue and competition cards of the administration show, in every variant.
    void cardVariantsAreServed()
    {
        AdminPeer peer;
        // The search has to match a single venue, whose owner is an account without names.
        const QJsonArray nameless = peer.rows("/admin/fields?search=Complexe%20de%20Korhogo");
        QCOMPARE(nameless.size(), 1);
        const QJsonObject owner = nameless.first().toObject().value("owner").toObject();
        // The owner is there, with a real id; only his names are null. This is a different case
        // from a venue with no owner.
        QVERIFY(owner.value("id").toInteger() > 0);
        QVERIFY(owner.value("nom").isNull() && owner.value("prenoms").isNull());
        int withPhoto = 0;
        for (const QJsonValue &venue : peer.rows("/admin/fields?per_page=100"))
            withPhoto += venue.toObject().value("photo").isString();
        QCOMPARE(withPhoto, 5);

        // "%C3%A9" is the UTF-8 encoding of "é", so the search is for "San-Pédro".
        const QJsonArray bare = peer.rows("/admin/competitions?search=San-P%C3%A9dro");
        QCOMPARE(bare.size(), 1);
        const QJsonObject row = bare.first().toObject();
        // These keys must all be served as null rather than left out, since isNull is false for a
        // missing key. The message names the key that failed.
        for (const char *key :
             {"description", "categorie", "genre", "saison", "date_debut", "heure_debut", "photo", "nom_terrain"})
            QVERIFY2(row.value(key).isNull(), key);
        QCOMPARE(row.value("statut").toInt(), 2);
        // With no match played or planned, the progress reads as zero.
        QCOMPARE(row.value("progression").toDouble(), 0.0);
        QCOMPARE(row.value("matches_count").toInt(), 0);
        int withCover = 0, dated = 0, underway = 0;
        for (const QJsonValue &value : peer.rows("/admin/competitions?per_page=100")) {
            const QJsonObject competition = value.toObject();
            withCover += competition.value("photo").isString();
            // Only competitions that have both the day and the time count as dated.
            dated += competition.value("date_debut").isString() && competition.value("heure_debut").isString();
            const double progression = competition.value("progression").toDouble();
            // Strictly between the two ends: neither not started nor complete.
            underway += progression > 0 && progression < 100;
        }
        QCOMPARE((QList<int>{withCover, dated}), (QList<int>{5, 5}));
        QVERIFY(underway >= 1);
    }

    // The rows cover the default sizes, the last page, a page too far, a search and a filter.
    void tablesArePaged_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QList<int>>("counters"); // rows, current page, last page, total
        // 64 users at 15 a page fill four pages (60 rows) and leave 4 for the fifth.
        QTest::newRow("users, last page") << "/admin/users?page=5&per_page=15" << QList<int>{4, 5, 5, 64};
        QTest::newRow("users by default") << "/admin/users" << QList<int>{15, 1, 5, 64};
        QTest::newRow("teams, second page") << "/admin/teams?page=2&per_page=15" << QList<int>{2, 2, 2, 17};
        // No size is sent: 13 venues at 12 a page leave one on the second.
        QTest::newRow("venues, 12 a page") << "/admin/fields?page=2" << QList<int>{1, 2, 2, 13};
        // 13 competitions at 6 a page make 6, 6 and 1.
        QTest::newRow("competitions, 6 a page") << "/admin/competitions?page=3" << QList<int>{1, 3, 3, 13};
        // A page too far is no error: it has no rows, repeats the number asked and still gives the
        // true last page and total.
        QTest::newRow("beyond the last page") << "/admin/teams?page=9" << QList<int>{0, 9, 2, 17};
        // The encoded spaces around the word are ignored, and the total counts the matches only,
        // not the 17 teams.
        QTest::newRow("searched teams") << "/admin/teams?search=%20seniors%20" << QList<int>{5, 1, 1, 5};
        QTest::newRow("competitions to come") << "/admin/competitions?statut=0&per_page=100" << QList<int>{5, 1, 1, 5};
    }

    void tablesArePaged()
    {
        QFETCH(QString, path);
        QFETCH(QList<int>, counters);
        AdminPeer peer;
        const QJsonObject page = peer.call("GET", path).object();
        // The four counters are compared as one list, so a failure prints them together.
        QCOMPARE((QList<int>{int(page.value("data").toArray().size()), page.value("current_page").toInt(),
                             page.value("last_page").toInt(), page.value("total").toInt()}),
                 counters);
    }

    // A page past the end of any paged list is empty, however far: the offsets are worked out
    // in 64 bits, and a page number beyond them is past the end too.
    void everyPagedListIsEmptyPastItsEnd_data()
    {
        // "%1" stands for a user's id, which is only known once the test has a peer. Paths with
        // and without per_page are both listed because some of these lists choose their size
        // differently when none is asked.
        QTest::addColumn<QString>("path");
        for (const char *path :
             {"/users?per_page=100", "/users/%1/performances", "/admin/users?per_page=100", "/admin/teams",
              "/admin/fields", "/admin/competitions", "/teams", "/matches", "/matches?per_page=100", "/competitions",
              "/competitions?per_page=100", "/fields", "/activities", "/activities?per_page=100", "/news",
              "/conversations", "/notifications"})
            QTest::newRow(path) << QString::fromLatin1(path);
    }
    void everyPagedListIsEmptyPastItsEnd()
    {
        QFETCH(QString, path);
        AdminPeer peer;
        // The evaluations of a player who has some.
        path.replace("%1", QString::number(peer.records("skills").first().value("id_utilisateur").toInteger()));
        // Some paths already have a query, so the page is added with "&" there and with "?"
        // elsewhere.
        const QString joiner = path.contains(u'?') ? QStringLiteral("&") : QStringLiteral("?");
        const QJsonObject first = peer.call("GET", path + joiner + "page=1").object();
        // The list must have something on page 1, otherwise being empty further on would mean
        // nothing.
        QVERIFY(!first.value("data").toArray().isEmpty());
        // The values sit around the limits of integer types: 2^30, the largest 32-bit signed
        // number and the one after it, the largest 64-bit signed number, and one too long for 64
        // bits. The first fits in 32 bits, but its offset does not: at 12 rows a page it is
        // 12,884,901,876.
        for (const QString page :
             {QStringLiteral("1073741824"), QStringLiteral("2147483647"), QStringLiteral("2147483648"),
              QStringLiteral("9223372036854775807"), QStringLiteral("99999999999999999999")}) {
            const Reply reply = peer.call("GET", path + joiner + "page=" + page);
            QCOMPARE(reply.status, 200);
            const QJsonObject answer = reply.object();
            QVERIFY2(answer.value("data").toArray().isEmpty(), qPrintable(page));
            // The counters must be those of page 1, whatever page was asked.
            QCOMPARE(answer.value("total"), first.value("total"));
            QCOMPARE(answer.value("last_page"), first.value("last_page"));
            // Read as a double with a lower bound only, since the larger pages do not fit an int
            // and the last cannot be repeated exactly in 64 bits.
            QVERIFY(answer.value("current_page").toDouble() >= 1073741824.0);
        }
    }

    // The filters are run as well because the sort must hold on a narrowed list, not just on the
    // full table.
    void usersSortedByAgeBothWays_data()
    {
        QTest::addColumn<QString>("filters");
        QTest::newRow("everyone") << "";
        QTest::newRow("women") << "&genre=F%C3%A9minin";
        QTest::newRow("a search") << "&search=a";
    }

    void usersSortedByAgeBothWays()
    {
        QFETCH(QString, filters);
        AdminPeer peer;
        // Both directions are asked with a size large enough to bring all matching users on one
        // page.
        const QList<qint64> up = agesOf(peer.rows("/admin/users?per_page=100&sort=age&order=asc" + filters));
        const QList<qint64> down = agesOf(peer.rows("/admin/users?per_page=100&sort=age&order=desc" + filters));
        QCOMPARE(up.size(), down.size());
        QVERIFY(up.size() > 3);
        // The number of users with an age, which is also the position where the unknown ones must
        // begin.
        const qsizetype known = up.size() - up.count(-1);
        // Each filter must leave users of both kinds, or the rule about missing ages would not be
        // tested.
        QVERIFY(known > 0 && known < up.size());
        // The users without an age come last both ways.
        QVERIFY(std::is_sorted(up.begin(), up.begin() + known));
        // Equal ages may follow each other in any order; only an increase is an error here.
        QVERIFY(std::is_sorted(down.begin(), down.begin() + known, std::greater<>()));
        QVERIFY(std::all_of(up.begin() + known, up.end(), [](qint64 age) { return age == -1; }));
        QVERIFY(std::all_of(down.begin() + known, down.end(), [](qint64 age) { return age == -1; }));
        // Checks that the gender filter keeps nobody else, which the sorted lists of ages cannot
        // show.
        for (const QJsonValue &row : peer.rows("/admin/users?per_page=100&genre=F%C3%A9minin"))
            QCOMPARE(row.toObject().value("genre").toString(), QStringLiteral("Féminin"));
    }

    // The three searches differ in letter case and in the order of the names, yet all have to find
    // the manager and nobody else.
    void usersSearchedInBothNameOrdersAndTheEmail_data()
    {
        QTest::addColumn<QString>("search");
        QTest::newRow("family name first") << "Kon%C3%A9%20Ibrahim";
        QTest::newRow("given names first") << "ibrahim%20kon%C3%A9";
        QTest::newRow("e-mail") << "GESTIONNAIRE@kelza";
    }

    void usersSearchedInBothNameOrdersAndTheEmail()
    {
        QFETCH(QString, search);
        AdminPeer peer;
        const QJsonArray rows = peer.rows("/admin/users?search=" + search);
        QCOMPARE(rows.size(), 1);
        const QJsonObject row = rows.first().toObject();
        QCOMPARE(row.value("email").toString(), managerEmail);
        // The post and the team are not typed in the search: they have to be added to the row from
        // the user's place in a team.
        QCOMPARE(row.value("poste").toString(), QStringLiteral("Entraîneur Principal"));
        QCOMPARE(row.value("equipe").toString(), QStringLiteral("ES Plateau Seniors"));
        // Ten characters is the length of a plain date such as 2026-12-24, without a time.
        QCOMPARE(row.value("date_inscription").toString().size(), 10);
    }

    // Each row names a key and the value that all returned users must have under it, besides the
    // four counters.
    void usersFilteredByPostCategoryAndGender_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QList<int>>("counters"); // rows, current page, last page, total
        // 30 users at the default of 15 make two full pages.
        QTest::newRow("a category over two pages") << "categorie=Senior"
                                                   << "categorie"
                                                   << "Senior" << QList<int>{15, 1, 2, 30};
        // The filter must still hold when a sort and a page are added, with the same total.
        QTest::newRow("its second page, by age") << "categorie=Senior&sort=age&order=desc&page=2"
                                                 << "categorie"
                                                 << "Senior" << QList<int>{15, 2, 2, 30};
        QTest::newRow("a post") << "poste=Milieu%20Central"
                                << "poste"
                                << "Milieu Central" << QList<int>{5, 1, 1, 5};
        // The two filters add up: 10 of the 30 are left. Only the gender is checked row by row;
        // the total vouches for the category.
        QTest::newRow("a category and a gender") << "categorie=Senior&genre=F%C3%A9minin"
                                                 << "genre"
                                                 << "Féminin" << QList<int>{10, 1, 1, 10};
        // With no match the last page is 1, not 0.
        QTest::newRow("a category nobody holds") << "categorie=U17"
                                                 << "categorie"
                                                 << "U17" << QList<int>{0, 1, 1, 0};
    }

    void usersFilteredByPostCategoryAndGender()
    {
        QFETCH(QString, query);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QList<int>, counters);
        AdminPeer peer;
        const QJsonObject page = peer.call("GET", "/admin/users?" + query).object();
        const QJsonArray rows = page.value("data").toArray();
        QCOMPARE((QList<int>{int(rows.size()), page.value("current_page").toInt(), page.value("last_page").toInt(),
                             page.value("total").toInt()}),
                 counters);
        // With no rows the loop does nothing, and the counters alone decide.
        for (const QJsonValue &row : rows)
            QCOMPARE(row.toObject().value(key).toString(), value);
    }

    void namesOrderedBothWays_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // An account without names has a null nom, which toString turns into an empty text; it
        // comes first in ascending order.
        QTest::newRow("users") << "/admin/users?sort=nom&per_page=100"
                               << "" // the account without names
                               << "Zokora";
        QTest::newRow("teams") << "/admin/teams?per_page=100"
                               << "AS Marcory Juniors"
                               << "US Treichville Seniors";
    }

    void namesOrderedBothWays()
    {
        QFETCH(QString, path);
        QFETCH(QString, first);
        QFETCH(QString, last);
        AdminPeer peer;
        // Names may be equal, so the two orders are compared by id.
        const auto ids = [&peer](const QString &pathAndQuery) {
            QList<qint64> found;
            for (const QJsonValue &row : peer.rows(pathAndQuery))
                found.append(row.toObject().value("id").toInteger());
            return found;
        };
        const QJsonArray up = peer.rows(path + "&order=asc");
        QCOMPARE(up.first().toObject().value("nom").toString(), first);
        QCOMPARE(up.last().toObject().value("nom").toString(), last);
        QList<qint64> down = ids(path + "&order=desc");
        // Descending must be the exact mirror of ascending, so users with the same name have to
        // swap places too.
        std::reverse(down.begin(), down.end());
        QCOMPARE(down, ids(path + "&order=asc"));
    }

    // Recounts from the stored records what the served rows announce.
    void countsAreComputed()
    {
        AdminPeer peer;
        const QJsonObject team = peer.rows("/admin/teams?search=ES%20Plateau%20Seniors").first().toObject();
        const qint64 teamId = team.value("id").toInteger();
        const QList<QJsonObject> positions = peer.records(QStringLiteral("positions"));
        // The members of a team are the positions that point to it.
        QCOMPARE(team.value("members_count").toInteger(),
                 std::count_if(positions.begin(), positions.end(),
                               [teamId](const QJsonObject &p) { return p.value("id_equipe").toInteger() == teamId; }));
        const QJsonObject competition =
            peer.rows("/admin/competitions?search=Coupe%20du%20District").first().toObject();
        const qint64 competitionId = competition.value("id").toInteger();
        qint64 played = 0, finished = 0;
        for (const QJsonObject &match : peer.records(matches::table)) {
            if (match.value("id_competition").toInteger() != competitionId)
                continue;
            ++played;
            finished += match.value("statut").toInt() == 3;
        }
        // The competition must be partly played, so that the progress is neither 0 nor 100 and a
        // wrong formula would show.
        QVERIFY(played > finished && finished > 0);
        QCOMPARE(competition.value("matches_count").toInteger(), played);
        QCOMPARE(competition.value("matches_finished_count").toInteger(), finished);
        // A percentage rounded to one decimal: 2 finished of 3 gives 666.67, rounded to 667, then
        // 66.7. The 1000.0 also keeps the division from being done in integers.
        QCOMPARE(competition.value("progression").toDouble(), qRound(finished * 1000.0 / played) / 10.0);
    }

    // Users accept codes that teams, venues and competitions refuse: 7 is valid for a user and not
    // for a venue. The rows also try values of the wrong kind.
    void statusCodesAreCheckedPerTable_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("store");
        QTest::addColumn<QJsonValue>("statut");
        QTest::addColumn<int>("status");
        QTest::newRow("user 7") << "users"
                                << "users" << QJsonValue(7) << 200;
        QTest::newRow("user 8") << "users"
                                << "users" << QJsonValue(8) << 422;
        QTest::newRow("user -1") << "users"
                                 << "users" << QJsonValue(-1) << 422;
        QTest::newRow("team 3") << "teams"
                                << "teams" << QJsonValue(3) << 200;
        QTest::newRow("team 4") << "teams"
                                << "teams" << QJsonValue(4) << 422;
        // A number written as text is refused, even though 2 itself is valid for a team.
        QTest::newRow("team as text") << "teams"
                                      << "teams" << QJsonValue("2") << 422;
        // A fraction is refused instead of being cut down to 1.
        QTest::newRow("team 1.5") << "teams"
                                  << "teams" << QJsonValue(1.5) << 422;
        QTest::newRow("venue 0") << "fields"
                                 << "fields" << QJsonValue(0) << 200;
        QTest::newRow("venue 7") << "fields"
                                 << "fields" << QJsonValue(7) << 422;
        QTest::newRow("competition 2") << "competitions"
                                       << "competitions" << QJsonValue(2) << 200;
        QTest::newRow("competition 4") << "competitions"
                                       << "competitions" << QJsonValue(4) << 422;
    }

    void statusCodesAreCheckedPerTable()
    {
        QFETCH(QString, table);
        QFETCH(QString, store);
        QFETCH(QJsonValue, statut);
        QFETCH(int, status);
        AdminPeer peer;
        // The same id is used in each table, so a record 2 must exist in all four.
        const qint64 id = 2;
        // Read before the call, to compare with after a refusal.
        const int before = peer.store().find(store, id)->value("statut").toInt();
        const Reply reply =
            peer.call("PUT", QStringLiteral("/admin/%1/%2/status").arg(table).arg(id), QJsonObject{{"statut", statut}});
        QCOMPARE(reply.status, status);
        QCOMPARE(peer.store().find(store, id)->value("statut").toInt(), status == 200 ? statut.toInt() : before);
        // The status sent is valid everywhere, so the 404 comes from the unknown id.
        QCOMPARE(peer.call("PUT", QStringLiteral("/admin/%1/999/status").arg(table), QJsonObject{{"statut", 1}}).status,
                 404);
    }

    // One peer plays both roles by swapping tokens, since the session to be cut must belong to the
    // account being blocked.
    void aBlockedAccountLosesItsSessions()
    {
        SignedInPeer peer;
        const QString managerToken = peer.token;
        peer.signIn(adminEmail, adminPassword);
        const QString adminToken = peer.token;
        const qint64 id = peer.managerId;
        // The flag must be a JSON boolean: 1 is refused, and the manager is not blocked yet.
        QCOMPARE(
            peer.call("PUT", QStringLiteral("/admin/users/%1/status").arg(id), QJsonObject{{"is_blocked", 1}}).status,
            422);
        QCOMPARE(peer.call("PUT", QStringLiteral("/admin/users/%1/status").arg(id), QJsonObject{{"is_blocked", true}})
                     .status,
                 200);
        peer.token = managerToken;
        // The token worked until the block; the answer is 401, as for somebody who is not signed
        // in.
        QCOMPARE(peer.call("GET", "/auth/user").status, 401);
        peer.token = adminToken;
        QCOMPARE(peer.call("PUT", QStringLiteral("/admin/users/%1/status").arg(id), QJsonObject{{"is_blocked", false}})
                     .status,
                 200);
        // Once unblocked, the account can sign in again with its old password.
        QCOMPARE(
            peer.call("POST", "/auth/login", QJsonObject{{"EmailOuTelephone", managerEmail}, {"pass", managerPassword}})
                .status,
            200);
    }

    // The demo data has two administrators, so one is revoked first to leave the signed-in one
    // alone. The rest depends on that order.
    void theLastAdministratorIsKept()
    {
        AdminPeer peer;
        const qint64 self = peer.userId(adminEmail);
        const qint64 other = peer.userId(QStringLiteral("rokia.sylla@kelza.test"));
        const qint64 manager = peer.userId(managerEmail);
        QCOMPARE(peer.call("DELETE", QStringLiteral("/admin/admins/%1").arg(other)).status, 200);
        QVERIFY(!users::isAdmin(*peer.store().find(users::table, other)));
        const Reply revoked = peer.call("DELETE", QStringLiteral("/admin/admins/%1").arg(self));
        QCOMPARE(revoked.status, 422);
        QCOMPARE(revoked.object().value("message").toString(),
                 QStringLiteral("Impossible de retirer le dernier administrateur."));
        // Blocking him is refused as well, since it would leave the platform without an active
        // administrator just as revoking would.
        QCOMPARE(peer.call("PUT", QStringLiteral("/admin/users/%1/status").arg(self), QJsonObject{{"is_blocked", true}})
                     .status,
                 422);
        QVERIFY(users::isAdmin(*peer.store().find(users::table, self)));

        // With the manager promoted there are two again, which makes the last revocation possible.
        QCOMPARE(peer.call("POST", "/admin/admins", QJsonObject{{"id_utilisateur", manager}}).status, 200);
        QVERIFY(users::isAdmin(*peer.store().find(users::table, manager)));
        // An unknown user in the body is a 422, whereas an unknown id in a path is a 404 elsewhere
        // in these tests.
        QCOMPARE(peer.call("POST", "/admin/admins", QJsonObject{{"id_utilisateur", 999}}).status, 422);
        // An administrator may give up his own role as long as another one is left.
        QCOMPARE(peer.call("DELETE", QStringLiteral("/admin/admins/%1").arg(self)).status, 200);
        QVERIFY(!users::isAdmin(*peer.store().find(users::table, self)));
    }

    // The platform always keeps an administrator: the last one cannot delete his account.
    void theLastAdministratorKeepsHisAccount()
    {
        AdminPeer peer;
        const qint64 self = peer.userId(adminEmail);
        const qint64 other = peer.userId(QStringLiteral("rokia.sylla@kelza.test"));
        // Leaves the signed-in administrator as the only one.
        QCOMPARE(peer.call("DELETE", QStringLiteral("/admin/admins/%1").arg(other)).status, 200);
        const Reply refused = peer.call("DELETE", QStringLiteral("/users/%1").arg(self));
        QCOMPARE(refused.status, 422);
        QCOMPARE(refused.object().value("message").toString(),
                 QStringLiteral("Impossible de supprimer le dernier administrateur."));
        QVERIFY(peer.store().find(users::table, self));
        // The refusal must not cost him his session either.
        QCOMPARE(peer.call("GET", "/auth/user").status, 200);

        // With another administrator, either account may go.
        QCOMPARE(peer.call("POST", "/admin/admins", QJsonObject{{"id_utilisateur", other}}).status, 200);
        QCOMPARE(peer.call("DELETE", QStringLiteral("/users/%1").arg(other)).status, 200);
        // Deleting the other account left one administrator again, so the manager is promoted
        // before the last one goes.
        QCOMPARE(peer.call("POST", "/admin/admins", QJsonObject{{"id_utilisateur", peer.managerId}}).status, 200);
        QCOMPARE(peer.call("DELETE", QStringLiteral("/users/%1").arg(self)).status, 200);
        QVERIFY(!peer.store().find(users::table, self));
    }

    // A plan's price and status are refused beyond their bounds, and the plan keeps its values.
    void planValuesAreBounded_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        // The highest price is itself accepted; the next row is just one above it.
        QTest::newRow("the highest price") << QJsonObject{{"prix", 1e9}} << 200;
        QTest::newRow("a price above it") << QJsonObject{{"prix", 1e9 + 1}} << 422;
        QTest::newRow("a price of 1e308") << QJsonObject{{"prix", 1e308}} << 422;
        QTest::newRow("a negative price") << QJsonObject{{"prix", -1}} << 422;
        QTest::newRow("a price as text") << QJsonObject{{"prix", "5000"}} << 422;
        QTest::newRow("status 0") << QJsonObject{{"statut", 0}} << 200;
        QTest::newRow("status 2") << QJsonObject{{"statut", 2}} << 200;
        QTest::newRow("status 3") << QJsonObject{{"statut", 3}} << 422;
        QTest::newRow("status -1") << QJsonObject{{"statut", -1}} << 422;
        QTest::newRow("status 1.5") << QJsonObject{{"statut", 1.5}} << 422;
        QTest::newRow("status 1e300") << QJsonObject{{"statut", 1e300}} << 422;
        // One more than the largest signed 64-bit integer, so it has to be refused before any
        // conversion to such a type.
        QTest::newRow("status 2^63") << QJsonObject{{"statut", 9223372036854775808.0}} << 422;
        QTest::newRow("status as text") << QJsonObject{{"statut", "1"}} << 422;
    }
    void planValuesAreBounded()
    {
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        AdminPeer peer;
        // A copy, taken before the call, that keeps the values plan 2 must still have after a
        // refusal.
        const QJsonObject before = *peer.store().find(PlansApi::table, 2);
        QCOMPARE(peer.call("PUT", "/plans/2", body).status, status);
        // Each row has a single key, which is the one to look at afterwards.
        const QString key = body.keys().first();
        const QJsonValue stored = peer.store().find(PlansApi::table, 2)->value(key);
        // An accepted value is stored as sent; a refused one leaves the earlier value in place.
        QCOMPARE(stored, status == 200 ? body.value(key) : before.value(key));
        // Creation must keep the same bounds as an edit. The valid price of 100 is overwritten
        // when the row is about the price, and stays when it is about the status.
        QJsonObject created{{"nom", "Essai"}, {"prix", 100}};
        created.insert(key, body.value(key));
        // The same verdict as for the edit, except that success is 201 here.
        QCOMPARE(peer.call("POST", "/plans", created).status, status == 200 ? 201 : 422);
    }

    // Every owner of the venue, team and competition rows carries the four keys of a person,
    // as the account is now; user rows carry the post and category keys, null when missing.
    void ownersAndUserRowsCarryEveryKey()
    {
        AdminPeer peer;
        const qint64 self = peer.userId(adminEmail);
        // The first name is changed before the tables are read, so a row that kept an old copy of
        // its owner would still show the former one.
        QCOMPARE(peer.call("PUT", QStringLiteral("/users/%1").arg(self), {{"prenoms", "Awa"}}).status, 200);
        // In alphabetical order, because QJsonObject::keys returns them sorted and the lists are
        // compared as they are.
        const QStringList personKeys{"avatar", "id", "nom", "prenoms"};
        int owned = 0;
        for (const char *path :
             {"/admin/fields?per_page=100", "/admin/teams?per_page=100", "/admin/competitions?per_page=100"}) {
            for (const QJsonValue &value : peer.rows(QString::fromLatin1(path))) {
                const QJsonValue owner = value.toObject().value("owner");
                // A row may have no owner, but an owner with a key missing or added is an error.
                QVERIFY2(owner.isNull() || owner.toObject().keys() == personKeys, path);
                // A null owner has no id and reads as 0, so it is not taken for the administrator.
                if (owner.toObject().value("id").toInteger() == self) {
                    QCOMPARE(owner.toObject().value("prenoms").toString(), QStringLiteral("Awa"));
                    ++owned;
                }
            }
        }
        // He must own several of the rows, otherwise the new name would hardly have been checked.
        QVERIFY(owned >= 3);
        const QJsonObject nameless = peer.rows("/admin/fields?search=Complexe%20de%20Korhogo").first().toObject();
        // The owner's id in the row leads to the account, which shows that the null names come
        // from there.
        const QJsonObject account =
            *peer.store().find(users::table, nameless.value("owner").toObject().value("id").toInteger());
        QVERIFY(account.value("nom").isNull() && account.value("prenoms").isNull());
        QVERIFY(!users::isAdmin(account));
        QVERIFY(peer.rows("/admin/competitions?search=San-P%C3%A9dro").first().toObject().value("owner").isNull());

        for (const QJsonValue &value : peer.rows("/admin/users?per_page=100")) {
            const QJsonObject row = value.toObject();
            // Presence alone is checked: both keys may be null.
            QVERIFY(row.contains("poste") && row.contains("categorie"));
        }
    }

    // No administrator right is needed to read the active plans.
    void everySignedInUserReadsTheActivePlansInOrder()
    {
        SignedInPeer peer;
        const Reply reply = peer.call("GET", "/plans");
        QCOMPARE(reply.status, 200);
        QStringList names;
        for (const QJsonValue &plan : reply.array())
            names.append(plan.toObject().value("nom").toString());
        // Both the choice and the order are fixed: the inactive demo plans do not appear.
        QCOMPARE(names, (QStringList{"Découverte", "Club", "Club Plus", "Académie"}));
        // The third plan has a long description in the demo data, which gives the screens a text
        // that needs room.
        QVERIFY(reply.array().at(2).toObject().value("description").toString().size() > 150);

        AdminPeer admin;
        // Switching one of the four active plans off leaves three in this list.
        QCOMPARE(admin.call("PUT", "/plans/2", QJsonObject{{"statut", 0}}).status, 200);
        QCOMPARE(admin.call("GET", "/plans").array().size(), 3);
    }

    // Follows one plan from creation to removal; each step uses the id given by the first.
    void plansAreManaged()
    {
        AdminPeer peer;
        const Reply created =
            peer.call("POST", "/plans", QJsonObject{{"nom", "  Tournoi  "}, {"prix", 2500.5}, {"statut", 1}});
        QCOMPARE(created.status, 201);
        const QJsonObject plan = created.object();
        const qint64 id = plan.value("id").toInteger();
        // The spaces around the name are removed before it is stored.
        QCOMPARE(plan.value("nom").toString(), QStringLiteral("Tournoi"));
        QVERIFY(plan.value("description").isNull());
        // The new plan comes last in the administration's list.
        QCOMPARE(peer.call("GET", "/admin/plans").array().last().toObject().value("id").toInteger(), id);

        const Reply edited = peer.call("PUT", QStringLiteral("/plans/%1").arg(id), QJsonObject{{"statut", 0}});
        QCOMPARE(edited.object().value("statut").toInt(), 0);
        // The price was not sent with the status and keeps its value, decimals included.
        QCOMPARE(edited.object().value("prix").toDouble(), 2500.5);
        QCOMPARE(peer.call("PUT", QStringLiteral("/plans/%1").arg(id), QJsonObject{{"prix", -1}}).status, 422);
        // A name made only of spaces counts as empty.
        QCOMPARE(peer.call("POST", "/plans", QJsonObject{{"nom", " "}, {"prix", 1}}).status, 422);

        // Told by its bytes: a text named .png is refused, a picture under any name kept.
        QCOMPARE(peer.upload(QStringLiteral("/plans/%1/image").arg(id), "image", "x.png", "pas une image").status, 422);
        const Reply uploaded =
            peer.upload(QStringLiteral("/plans/%1/image").arg(id), "image", "../photo.txt", pngBytes);
        QCOMPARE(uploaded.status, 200);
        const QString image = uploaded.object().value("image").toString();
        // The name is made from the plan's id and the extension from the content: "../photo.txt"
        // leaves no trace and a PNG ends in .png.
        QVERIFY(image.startsWith(QStringLiteral("plans/plan_%1_").arg(id)) && image.endsWith(QStringLiteral(".png")));
        QVERIFY(QFile::exists(peer.storagePath(image)));

        QCOMPARE(peer.call("DELETE", QStringLiteral("/plans/%1").arg(id)).status, 200);
        // Back to the six demo plans: the removal took the new one and nothing else.
        QCOMPARE(peer.records(PlansApi::table).size(), 6);
        // A second removal finds no plan and is a 404, not a silent success.
        QCOMPARE(peer.call("DELETE", QStringLiteral("/plans/%1").arg(id)).status, 404);
    }
};

KELZA_TEST_GUILESS_MAIN(TestDevServerAdmin)
#include "tst_dev_server_admin.moc"
