/*
 * Runs the competition routes of the development server end to end: lists, overviews, editing,
 * team registration, player selection, linked resources and fixture generation. Each test of a
 * route builds its own CompetitionsPeer, finds its records by their demo names, sends requests as
 * the signed-in user and then checks both the reply and the stored record. The expected counts,
 * such as 13 competitions, rest on demo data no earlier step of the same test has changed. Replies
 * go through peer.call or peer.upload, which use the peer's current token, so a test must switch
 * user before the request whose rights it checks.
 */
#include "signed_in_peer.h"
#include "support/test_main.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QUrlQuery>

using namespace kelza::devserver::test;

namespace {

// The competition in progress: 5 teams, 8 matches and an open selection. It belongs to the
// administrator, so the manager may register teams of their own in it but gets 403 for the
// organiser's requests.
const QString district = QStringLiteral("Coupe du District d'Abidjan");
// To come, with 5 followers in the demo data.
const QString cadets = QStringLiteral("Championnat Régional Cadets");
// Finished, with its selection closed. It serves the tests that expect a team or a change of
// selection to be refused.
const QString peace = QStringLiteral("Tournoi de la Paix");
// The manager's own and still to come, without followers.
const QString feminine = QStringLiteral("Coupe Féminine de l'Amitié");
// The manager's own cup, with 4 registered teams and no match. Tests that generate, clear or
// delete matches start from it, because the manager passes the organiser check and the match count
// starts at zero.
const QString communes = QStringLiteral("Coupe des Communes");
// Cancelled, and the barest record of the demo data: no photo, no field and no match.
const QString schools = QStringLiteral("Challenge des Écoles de Football");
// Competitions of other organisers, seen by the administration's tables.
const QString bouake = QStringLiteral("Tournoi de Noël de Bouaké");
const QString cadettes = QStringLiteral("Trophée des Cadettes");
const QString sanPedro = QStringLiteral("Challenge de San-Pédro");
const QString korhogo = QStringLiteral("Interclubs de Korhogo");
const QString veterans = QStringLiteral("Coupe des Vétérans");

// Keeps the order of the items, so a caller can check sorting as well as content. An item without
// the key still adds an empty string, which makes a wrong key show up as a mismatch and not as a
// shorter list.
QStringList namesOfInDevServerCompetitions(const QJsonArray &items, const QString &key = QStringLiteral("nom"))
{
    QStringList names;
    for (const QJsonValue &item : items)
        names.append(item.toObject().value(key).toString());
    return names;
}

// The signed-in peer (the demo manager) with the demo competitions and teams by name.
class CompetitionsPeer : public SignedInPeer
{
public:
    // Looks the id up again at each call. The name must match the demo data letter for letter,
    // accents and case included; an unknown name gives 0.
    qint64 competition(const QString &name) const { return idIn(QStringLiteral("competitions"), name); }
    qint64 team(const QString &name) const { return idIn(QStringLiteral("teams"), name); }

    // A missing record comes back as an empty object, so isEmpty() on the result is how a test
    // proves a deletion.
    QJsonObject stored(const QString &table, qint64 id) { return store().find(table, id).value_or(QJsonObject()); }

    // The overview holds the computed side of a competition: statistics, standings, leaderboard,
    // participants. Comparing it with stored() shows whether those figures follow the records.
    Reply overview(qint64 id) { return call("GET", QStringLiteral("/competitions/%1/overview").arg(id)); }

    // Signs in as a new member without rights, as the administrator, or as the manager again.
    void signInAsMember()
    {
        // Registration has to go out as a visitor's request; without this line it would still
        // carry the manager's token.
        token.clear();
        const Reply registered = call("POST", QStringLiteral("/auth/register"),
                                      QJsonObject{{QStringLiteral("nom"), QStringLiteral("Kra")},
                                                  {QStringLiteral("prenoms"), QStringLiteral("Luc")},
                                                  {QStringLiteral("email"), QStringLiteral("luc@exemple.ci")},
                                                  {QStringLiteral("telephone"), QStringLiteral("+225 01 02 03 04 09")},
                                                  {QStringLiteral("pass"), QStringLiteral("secret1")}});
        // A failed check in a helper ends only the helper, and the calling test goes on. The token
        // is then still empty, so the requests that follow go out unsigned.
        QVERIFY2(registered.status == 201, registered.body.constData());
        token = registered.object().value(QStringLiteral("token")).toString();
    }
    // Replaces the token of the whole peer, so every later call acts as this user until the next
    // sign-in. The reply's status is not checked: a reply without a token leaves the token empty,
    // and the test's next expected status fails.
    void signIn(const QString &email, const QString &password)
    {
        token = call("POST", QStringLiteral("/auth/login"),
                     QJsonObject{{QStringLiteral("EmailOuTelephone"), email}, {QStringLiteral("pass"), password}})
                    .object()
                    .value(QStringLiteral("token"))
                    .toString();
    }

    // Asks for the fixtures of a competition. Days are French names such as "Samedi", perWeek and
    // perDay cap the matches in a week and on a day, and start is an ISO date. The three kick-off
    // hours are fixed here, so with two matches a day a test can expect 09:30 and 13:30. Refused
    // values are passed on unchanged, which lets the refusal tests use the same helper.
    Reply generate(qint64 id, const QStringList &days, int perWeek, int perDay, const QString &start)
    {
        return call("POST", QStringLiteral("/competitions/%1/generate-fixtures").arg(id),
                    QJsonObject{{QStringLiteral("jours_ouvrables"), QJsonArray::fromStringList(days)},
                                {QStringLiteral("heures_preferables"),
                                 QJsonObject{{QStringLiteral("matin"), QStringLiteral("09:30")},
                                             {QStringLiteral("midi"), QStringLiteral("13:30")},
                                             {QStringLiteral("soir"), QStringLiteral("16:00")}}},
                                {QStringLiteral("matchs_semaine"), perWeek},
                                {QStringLiteral("fois_jour"), perDay},
                                {QStringLiteral("date_debut"), start}});
    }

    // Returns copies in the order of the stored records. Some tests take the first two matches by
    // position or compare the dates in sequence, so that order matters. To change a match, a test
    // must write its edited copy back with store().replace.
    QList<QJsonObject> matchesOf(qint64 competitionId) const
    {
        QList<QJsonObject> matches;
        for (const QJsonObject &match : records(QStringLiteral("matches"))) {
            if (match.value(QStringLiteral("id_competition")).toInteger() == competitionId)
                matches.append(match);
        }
        return matches;
    }

private:
    // The first record with exactly this name wins. Zero stands for "not found", which is why a
    // test that could pass by accident on a missing record checks that its ids are above 0 first.
    qint64 idIn(const QString &table, const QString &name) const
    {
        for (const QJsonObject &record : records(table)) {
            if (record.value(QStringLiteral("nom")).toString() == name)
                return record.value(QStringLiteral("id")).toInteger();
        }
        return 0;
    }
};

} // namespace

// Qt Test runs each private slot as a test in the order of declaration. A slot ending in _data
// fills the table for the slot of the same name, which then runs once for each row.
class TestDevServerCompetitions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests. Test mode moves the QStandardPaths locations to separate test
    // directories, so code that stores files there does not touch the user's real data. It has to
    // be set before the first peer is built.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void listFilters_data()
    {
        // Column names and types must match the QFETCH calls of listFilters; a difference shows
        // only when the test runs.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("names");

        QTest::newRow("to come") << "statut=0" << QStringList{cadets, feminine, communes, bouake, cadettes};
        QTest::newRow("cancelled") << "statut=2" << QStringList{schools, sanPedro};
        QTest::newRow("senior men") << "categorie=Senior&genre=Masculin" << QStringList{district, communes, korhogo};
        // The filter finds a part of the name without regard to case: "COUPE" finds "Coupe des
        // Communes" but not "Tournoi de la Paix".
        QTest::newRow("name in any case") << "nom=COUPE" << QStringList{district, feminine, communes, veterans};
        QTest::newRow("mine") << "mine=1" << QStringList{feminine, communes};
        // All filters must hold together. Five competitions are to come and two are the manager's,
        // but only the cup passes the category, the gender and the name as well.
        QTest::newRow("every filter") << "statut=0&categorie=Senior&genre=Masculin&nom=communes&mine=1&per_page=100"
                                      << QStringList{communes};
    }

    void listFilters()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, names);
        CompetitionsPeer peer;
        const QJsonObject page = peer.call("GET", QStringLiteral("/competitions?") + query).object();
        QStringList listed = namesOfInDevServerCompetitions(page.value(QStringLiteral("data")).toArray());
        // The order of the list is not under test here, so both sides are sorted before they are
        // compared.
        listed.sort();
        names.sort();
        QCOMPARE(listed, names);
    }

    void listPageSize()
    {
        CompetitionsPeer peer;
        // With 13 competitions the default page of 10 would cut the list, so tests that need every
        // row ask for 100.
        const QJsonObject all = peer.call("GET", QStringLiteral("/competitions?per_page=100")).object();
        QCOMPARE(all.value(QStringLiteral("per_page")).toInt(), 100);
        QCOMPARE(all.value(QStringLiteral("total")).toInt(), 13);
        QCOMPARE(all.value(QStringLiteral("data")).toArray().size(), 13);
        // A page size above what the server takes is not an error: the reply falls back to 10 and
        // does not stop at 100.
        QCOMPARE(peer.call("GET", QStringLiteral("/competitions?per_page=500")).object().value("per_page").toInt(), 10);
    }

    // Every state the competition screens show is in the demo data.
    void demoStates()
    {
        CompetitionsPeer peer;
        QSet<int> statuses;
        for (const QJsonObject &competition : peer.records(QStringLiteral("competitions")))
            statuses.insert(competition.value(QStringLiteral("statut")).toInt());
        // A set drops duplicates, so this holds only if each of the four states occurs at least
        // once and no other state does.
        QCOMPARE(statuses, (QSet<int>{0, 1, 2, 3}));

        const QJsonObject bare = peer.stored(QStringLiteral("competitions"), peer.competition(schools));
        // QJsonValue::isNull is false for a missing key, so the record must carry "photo" with an
        // explicit null, as a client reading it would expect.
        QVERIFY(bare.value(QStringLiteral("photo")).isNull());
        QVERIFY(bare.value(QStringLiteral("fields")).toArray().isEmpty());
        QCOMPARE(bare.value(QStringLiteral("matches_count")).toInt(), 0);

        const QJsonObject open = peer.overview(peer.competition(district)).object();
        QCOMPARE(open.value("competition").toObject().value("selection").toInt(), 1);
        QCOMPARE(open.value("followers").toArray().size(), 12);
        QVERIFY(open.value("classement").toArray().size() > 3);
        QSet<QString> posts;
        for (const QJsonValue &participant : open.value("participants").toArray())
            posts.insert(participant.toObject().value("poste").toString());
        // Counts different posts, not people: two participants with the same post add one to the
        // set.
        QCOMPARE(posts.size(), 6);
        QCOMPARE(peer.overview(peer.competition(cadets)).object().value("followers").toArray().size(), 5);
        QCOMPARE(peer.overview(peer.competition(feminine)).object().value("followers").toArray().size(), 0);

        // The manager's cup: registered teams, no match yet; and in the competition in
        // progress the manager still has teams to register.
        const QJsonObject cup = peer.overview(peer.competition(communes)).object();
        QCOMPARE(cup.value("classement").toArray().size(), 4);
        QVERIFY(cup.value("matchs").toArray().isEmpty());
        // Collects all the manager's teams and then takes away those found in the standings. What
        // is left are the teams the manager could still register, and one is enough.
        QList<qint64> unregistered;
        for (const QJsonObject &team : peer.records(QStringLiteral("teams"))) {
            if (team.value("id_utilisateur").toInteger() == peer.managerId)
                unregistered.append(team.value("id").toInteger());
        }
        for (const QJsonValue &row : open.value("classement").toArray())
            unregistered.removeAll(row.toObject().value("id").toInteger());
        QVERIFY(!unregistered.isEmpty());

        const QJsonObject selection = peer.call("GET",
                                                QStringLiteral("/competitions/%1/teams/%2/selections")
                                                    .arg(peer.competition(district))
                                                    .arg(peer.team(QStringLiteral("ES Plateau Seniors"))))
                                          .object();
        int selected = 0;
        // The status is 1 for a selected player and 0 for another, so the sum is the number of
        // selected players.
        for (const QJsonValue &player : selection.value("joueurs").toArray())
            selected += player.toObject().value("statut").toInt();
        QCOMPARE(selected, 2);
    }

    void overviewOfTheCompetitionInProgress()
    {
        CompetitionsPeer peer;
        const qint64 id = peer.competition(district);
        const QJsonObject overview = peer.overview(id).object();
        const QJsonObject stats = overview.value("statistiques").toObject();
        // The three states below add up to 1 + 4 + 2 = 7 of the 8 matches, so one match is in none
        // of them and still counts in the total.
        QCOMPARE(stats.value("equipes_participantes").toInt(), 5);
        QCOMPARE(stats.value("nb_matchs").toInt(), 8);
        QCOMPARE(stats.value("en_cours").toInt(), 1);
        QCOMPARE(stats.value("termines").toInt(), 4);
        QCOMPARE(stats.value("futurs").toInt(), 2);
        // Progress is the share of finished matches in percent: 4 of 8 gives 50.
        QCOMPARE(overview.value("progression").toDouble(), 50.0);
        QCOMPARE(overview.value("matchs").toArray().size(), 8);
        QCOMPARE(overview.value("terrains").toArray().size(), 2);

        // The rows add up: every finished match counted for both sides, points and
        // differences from the counts, rows by points.
        int played = 0, wins = 0, losses = 0, previousPoints = 1000;
        for (const QJsonValue &value : overview.value("classement").toArray()) {
            const QJsonObject row = value.toObject();
            played += row.value("matchs_joues").toInt();
            wins += row.value("victoire").toInt();
            losses += row.value("defaite").toInt();
            // Three points for a win and one for a draw: two wins and one draw must show 7.
            QCOMPARE(row.value("points").toInt(), 3 * row.value("victoire").toInt() + row.value("nul").toInt());
            QCOMPARE(row.value("difference_buts").toInt(),
                     row.value("buts_pour").toInt() - row.value("buts_contre").toInt());
            // Equal points are allowed, so this fixes the order by points but not how ties are
            // broken. The starting value of 1000 only lets the first row pass.
            QVERIFY(row.value("points").toInt() <= previousPoints);
            previousPoints = row.value("points").toInt();
        }
        // Four finished matches counted once for each side give 8. Counting a match in progress,
        // or counting only one side, would change this sum.
        QCOMPARE(played, 8);
        // Each win is another team's loss, so the two sums must agree whatever the number of
        // draws.
        QCOMPARE(wins, losses);

        const QJsonArray board = overview.value("joueurs").toArray();
        QVERIFY(!board.isEmpty());
        // Compares each row with the one before it, starting at 1 so that index 0 is the first
        // left-hand side. Equal goals pass.
        for (qsizetype i = 1; i < board.size(); ++i)
            QVERIFY(board.at(i - 1).toObject().value("buts").toInt() >= board.at(i).toObject().value("buts").toInt());
        QVERIFY(board.first().toObject().value("player").toObject().contains("prenoms"));
        QVERIFY(board.first().toObject().value("team").toObject().contains("nom"));
    }

    // The list's match counts and change time follow the competition's matches: ending one,
    // then scheduling one.
    void listCountsFollowTheMatches()
    {
        CompetitionsPeer peer;
        peer.signIn(adminEmail, adminPassword);
        const qint64 id = peer.competition(district);
        // Asks the server again at each call, so the values before and after a change are two
        // separate replies. If the competition is not in the list, the empty object gives the
        // counts 0 and 0 and the comparison fails.
        auto listed = [&peer, id] {
            for (const QJsonValue &value :
                 peer.call("GET", QStringLiteral("/competitions?per_page=100")).object().value("data").toArray()) {
                if (value.toObject().value("id").toInteger() == id)
                    return value.toObject();
            }
            return QJsonObject();
        };
        auto counts = [](const QJsonObject &competition) {
            return std::make_pair(competition.value("matches_count").toInt(),
                                  competition.value("finished_matches_count").toInt());
        };
        const QJsonObject before = listed();
        QCOMPARE(counts(before), std::make_pair(8, 4));
        QJsonObject live;
        // The test takes a match with status 1, the one in progress, since ending it moves exactly
        // one match to the finished count.
        for (const QJsonObject &match : peer.matchesOf(id)) {
            if (match.value("statut").toInt() == 1)
                live = match;
        }
        QVERIFY(!live.isEmpty());

        // Moves the peer's time one minute ahead before the change. Without the step both
        // updated_at values could fall in the same moment, and the "later than" check below would
        // fail.
        peer.now = QDateTime::currentDateTimeUtc().addSecs(60);
        QCOMPARE(peer.call("POST", QStringLiteral("/matches/%1/end").arg(live.value("id").toInteger())).status, 200);
        const QJsonObject ended = listed();
        QCOMPARE(counts(ended), std::make_pair(8, 5));
        // 5 finished of 8 matches: 62.5 percent.
        QCOMPARE(peer.overview(id).object().value("progression").toDouble(), 62.5);
        // Compares the times as text, which follows time order because both come from the same
        // field in the same form.
        QVERIFY(ended.value("updated_at").toString() > before.value("updated_at").toString());
        // The sync's next pull brings the change.
        QUrlQuery since;
        // The limit is the competition's own updated_at, so finding it in the reply proves that
        // updated_since includes the exact moment. With a strict limit, a client would miss a
        // change made at the time of its last pull.
        since.addQueryItem(QStringLiteral("updated_since"), ended.value("updated_at").toString());
        const QJsonArray pulled =
            peer.call("GET", QStringLiteral("/competitions?") + since.toString(QUrl::FullyEncoded))
                .object()
                .value("data")
                .toArray();
        QVERIFY(std::any_of(pulled.begin(), pulled.end(),
                            [id](const QJsonValue &c) { return c.toObject().value("id").toInteger() == id; }));

        // A second step in time, so that the scheduled match gives a stamp later than the one from
        // ending the match.
        peer.now = peer.now.addSecs(60);
        // Takes two teams registered in the competition, so that the new match is between its own
        // members.
        const QJsonArray teams = peer.stored("competitions", id).value("teams").toArray();
        QCOMPARE(peer.call("POST", QStringLiteral("/matches"),
                           {{QStringLiteral("id_equipe_domicile"), teams.at(0).toObject().value("id")},
                            {QStringLiteral("id_equipe_exterieur"), teams.at(1).toObject().value("id")},
                            {QStringLiteral("id_competition"), id},
                            {QStringLiteral("date_debut"), QStringLiteral("2030-03-02")},
                            {QStringLiteral("heure_debut"), QStringLiteral("16:00")}})
                     .status,
                 201);
        const QJsonObject scheduled = listed();
        QCOMPARE(counts(scheduled), std::make_pair(9, 5));
        QVERIFY(scheduled.value("updated_at").toString() > ended.value("updated_at").toString());
        // A new match lowers the progress: 5 finished of 9 is about 55.6 percent, down from 62.5.
        // QCOMPARE compares doubles with a tolerance, so the division need not match to the last
        // bit.
        QCOMPARE(peer.overview(id).object().value("progression").toDouble(), 500.0 / 9);
    }

    // Standings and leaderboard computed from the matches as they are written.
    void standingsFollowTheResults()
    {
        CompetitionsPeer peer;
        const qint64 id = peer.competition(communes);
        // With one playing day a week, the limit of 50 a week has no effect and the two a day
        // decide. Four teams make six meetings, spread over three Saturdays.
        QCOMPARE(peer.generate(id, {QStringLiteral("Samedi")}, 50, 2, QStringLiteral("2030-01-01")).status, 201);
        QList<QJsonObject> matches = peer.matchesOf(id);
        QCOMPARE(matches.size(), 6);
        // The first match ends 2-0 for the home side, scored by one player (one goal
        // cancelled); the second is a draw without goal.
        QJsonObject first = matches.at(0);
        const qint64 home = first.value("id_equipe_domicile").toInteger();
        const qint64 away = first.value("id_equipe_exterieur").toInteger();
        // Builds a goal of the home side by the player with id 5. Status 1 is a goal that counts
        // and status 0 a cancelled one; the ids must differ, as they stand for separate events.
        auto goal = [&](qint64 eventId, int statut) {
            return QJsonObject{{"id", eventId},       {"id_match", first.value("id")}, {"id_equipe", home},
                               {"id_utilisateur", 5}, {"jeu", "Buts Marqués"},         {"temps", "10:00"},
                               {"statut", statut}};
        };
        first.insert("statut", 3);
        first.insert("game_events", QJsonArray{goal(900001, 1), goal(900002, 1), goal(900003, 0)});
        // Writes the result straight into the store, past the match routes. The overview must
        // still show it, which proves that standings and leaderboard are computed when they are
        // read.
        peer.store().replace("matches", first);
        // Finished without any goal event, so it must count as a 0-0 draw. The standings expected
        // below need it to be between the two other teams: 3 points for the home side, 1 for each
        // of the drawing teams and 0 for the beaten side.
        QJsonObject second = matches.at(1);
        second.insert("statut", 3);
        peer.store().replace("matches", second);

        const QJsonObject overview = peer.overview(id).object();
        // Three goal events are stored but only two count: the one with status 0 is left out here,
        // in the standings and on the leaderboard.
        QCOMPARE(overview.value("statistiques").toObject().value("buts").toInt(), 2);
        QCOMPARE(overview.value("statistiques").toObject().value("termines").toInt(), 2);
        const QJsonObject leader = overview.value("classement").toArray().first().toObject();
        QCOMPARE(leader.value("id").toInteger(), home);
        QCOMPARE(leader.value("points").toInt(), 3);
        QCOMPARE(leader.value("buts_pour").toInt(), 2);
        // In a single round of four teams each team meets three others. One match played of three
        // gives the 33.3 percent checked below.
        QCOMPARE(leader.value("nb_matchs").toInt(), 3);
        QCOMPARE(leader.value("matchs_joues").toInt(), 1);
        QCOMPARE(leader.value("progression").toDouble(), 100.0 / 3);
        const QJsonObject last = overview.value("classement").toArray().last().toObject();
        QCOMPARE(last.value("id").toInteger(), away);
        QCOMPARE(last.value("defaite").toInt(), 1);
        QCOMPARE(last.value("buts_contre").toInt(), 2);
        const QJsonArray board = overview.value("joueurs").toArray();
        QCOMPARE(board.size(), 1);
        QCOMPARE(board.first().toObject().value("buts").toInt(), 2);
        QCOMPARE(board.first().toObject().value("player").toObject().value("id").toInt(), 5);

        // The global standings: every competition in id order, the same rows.
        const QJsonArray all = peer.call("GET", QStringLiteral("/standings")).array();
        QCOMPARE(all.size(), 13);
        // Strictly smaller ids also rule out a competition listed twice.
        for (qsizetype i = 1; i < all.size(); ++i)
            QVERIFY(all.at(i - 1).toObject().value("id_competition").toInteger() <
                    all.at(i).toObject().value("id_competition").toInteger());
        for (const QJsonValue &entry : all) {
            // Both routes must give the same rows for this competition, so a change to the
            // calculation has to reach the overview and the global standings alike.
            if (entry.toObject().value("id_competition").toInteger() == id)
                QCOMPARE(entry.toObject().value("classement").toArray(), overview.value("classement").toArray());
        }
    }

    void createAndEdit()
    {
        CompetitionsPeer peer;
        // The values need tidying on purpose: spaces around the name, seconds in the time and
        // explicit nulls. The server is expected to store "Coupe de Noël" and "15:30", and to keep
        // null as null.
        const Reply created = peer.call("POST", QStringLiteral("/competitions"),
                                        QJsonObject{{"nom", "  Coupe de Noël "},
                                                    {"description", QJsonValue::Null},
                                                    {"categorie", "Cadet"},
                                                    {"genre", "Masculin"},
                                                    {"date_debut", "2026-12-20"},
                                                    {"heure_debut", "15:30:00"},
                                                    {"saison", QJsonValue::Null}});
        QCOMPARE(created.status, 201);
        const QJsonObject competition = created.object();
        const qint64 id = competition.value("id").toInteger();
        QCOMPARE(competition.value("nom").toString(), QStringLiteral("Coupe de Noël"));
        QCOMPARE(competition.value("heure_debut").toString(), QStringLiteral("15:30"));
        QCOMPARE(competition.value("id_utilisateur").toInteger(), peer.managerId);
        QCOMPARE(competition.value("owner").toObject().value("id").toInteger(), peer.managerId);
        QCOMPARE(competition.value("statut").toInt(), 0);
        QVERIFY(competition.value("saison").isNull());
        // The manager already had two competitions in the demo data, so the new one makes three.
        QCOMPARE(peer.call("GET", QStringLiteral("/competitions?mine=1")).object().value("total").toInt(), 3);

        // A null in an edit clears the stored value, unlike a key that is left out: here the date
        // and the time set at creation disappear.
        const Reply edited = peer.call("PUT", QStringLiteral("/competitions/%1").arg(id),
                                       QJsonObject{{"nom", "Coupe de Noël"},
                                                   {"description", "Trois jours de fête."},
                                                   {"categorie", "Cadet"},
                                                   {"genre", "Féminin"},
                                                   {"date_debut", QJsonValue::Null},
                                                   {"heure_debut", QJsonValue::Null},
                                                   {"saison", "2026-2027"}});
        QVERIFY2(edited.status == 200, edited.body.constData());
        const QJsonObject stored = peer.stored("competitions", id);
        QCOMPARE(stored.value("genre").toString(), QStringLiteral("Féminin"));
        QVERIFY(stored.value("date_debut").isNull());
        QVERIFY(stored.value("heure_debut").isNull());
        QCOMPARE(stored.value("description").toString(), QStringLiteral("Trois jours de fête."));

        // An edit with a single key changes only that key. The gender set by the edit before must
        // survive, or opening the selection would wipe the rest of the record.
        QCOMPARE(peer.call("PUT", QStringLiteral("/competitions/%1").arg(id), QJsonObject{{"selection", 1}}).status,
                 200);
        QCOMPARE(peer.stored("competitions", id).value("selection").toInt(), 1);
        QCOMPARE(peer.stored("competitions", id).value("genre").toString(), QStringLiteral("Féminin"));
    }

    void invalidValues_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("field");

        // Only spaces: the name is trimmed before the check, so it counts as missing. The other
        // rows carry a valid name, so that their own field is the one at fault.
        QTest::newRow("no name") << QJsonObject{{"nom", "  "}} << "nom";
        QTest::newRow("a date of another form")
            << QJsonObject{{"nom", "X"}, {"date_debut", "20/12/2026"}} << "date_debut";
        QTest::newRow("a time without colon") << QJsonObject{{"nom", "X"}, {"heure_debut", "1530"}} << "heure_debut";
        QTest::newRow("another gender") << QJsonObject{{"nom", "X"}, {"genre", "Mixte"}} << "genre";
    }

    void invalidValues()
    {
        QFETCH(QJsonObject, body);
        QFETCH(QString, field);
        CompetitionsPeer peer;
        const Reply refused = peer.call("POST", QStringLiteral("/competitions"), body);
        // The status alone would not show which value was refused, so the test also looks for the
        // field's name among the errors, where a form finds the message to show beside its input.
        QCOMPARE(refused.status, 422);
        QVERIFY(refused.object().value("errors").toObject().contains(field));
    }

    // The organiser's requests, refused to others with a French message.
    void organiserChecks_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");

        QTest::newRow("edit") << QByteArray("PUT") << "";
        QTest::newRow("delete") << QByteArray("DELETE") << "";
        QTest::newRow("clear the matches") << QByteArray("DELETE") << "/matches";
        QTest::newRow("generate fixtures") << QByteArray("POST") << "/generate-fixtures";
        QTest::newRow("link a team") << QByteArray("POST") << "/resources/equipes/%1";
        QTest::newRow("link a user") << QByteArray("POST") << "/resources/utilisateurs/1";
    }

    void organiserChecks()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        CompetitionsPeer peer;
        // The competition in progress is the administrator's.
        const qint64 id = peer.competition(district);
        // Only one row has a place for a team id. QString::arg prints a warning when the text has
        // no marker, so the other paths are left alone.
        if (path.contains(QLatin1String("%1")))
            path = path.arg(peer.team(QStringLiteral("ES Plateau Juniors")));
        const int matchesBefore = int(peer.matchesOf(id).size());
        // Every row sends the same body, which lacks what some routes need, and the junior team
        // does not fit this senior competition. The answer must still be 403 and not 422: the
        // rights are checked before the content.
        const Reply refused =
            peer.call(method, QStringLiteral("/competitions/%1").arg(id) + path, QJsonObject{{"selection", 0}});
        QCOMPARE(refused.status, 403);
        QVERIFY(refused.object().value("message").toString().contains(QStringLiteral("organisateur")));
        // The reply alone does not prove that nothing happened. The selection is still open, the
        // matches are all there and the five teams remain, so none of the refused requests left a
        // partial change.
        QCOMPARE(peer.stored("competitions", id).value("selection").toInt(), 1);
        QCOMPARE(peer.matchesOf(id).size(), matchesBefore);
        QCOMPARE(peer.stored("competitions", id).value("teams").toArray().size(), 5);

        peer.signIn(QStringLiteral("admin@kelza.test"), QStringLiteral("Admin-2026"));
        QVERIFY(peer.call("GET", QStringLiteral("/competitions/%1/overview").arg(id)).status == 200);
    }

    void onlyManagersCreate()
    {
        CompetitionsPeer peer;
        peer.signInAsMember();
        const Reply refused = peer.call("POST", QStringLiteral("/competitions"), QJsonObject{{"nom", "Coupe"}});
        QCOMPARE(refused.status, 403);
        QVERIFY(!refused.object().value("message").toString().isEmpty());
        // Still the 13 demo competitions: the refused request stored nothing.
        QCOMPARE(peer.records("competitions").size(), 13);
    }

    void deleteTakesItsMatches()
    {
        CompetitionsPeer peer;
        const qint64 id = peer.competition(communes);
        // The cup has no match at first, so some are created; otherwise the check that deletion
        // removes the matches would prove nothing.
        QCOMPARE(peer.generate(id, {QStringLiteral("Dimanche")}, 50, 1, QStringLiteral("2030-01-01")).status, 201);
        QCOMPARE(peer.call("DELETE", QStringLiteral("/competitions/%1").arg(id)).status, 200);
        QVERIFY(peer.stored("competitions", id).isEmpty());
        QVERIFY(peer.matchesOf(id).isEmpty());
        QCOMPARE(peer.overview(id).status, 404);
    }

    void coverUpload()
    {
        CompetitionsPeer peer;
        const qint64 id = peer.competition(communes);
        const Reply uploaded =
            peer.upload(QStringLiteral("/competitions/%1/photo").arg(id), "photo", "cover.png", pngBytes);
        QCOMPARE(uploaded.status, 200);
        const QString photo = uploaded.object().value("photo").toString();
        // The stored path is relative to the storage directory and carries the competition's id.
        // The part after the id is not fixed, so the test checks only the start and the ending.
        QVERIFY2(photo.startsWith(QStringLiteral("competitions/affiche_%1_").arg(id)), qPrintable(photo));
        QVERIFY(photo.endsWith(QStringLiteral(".png")));
        QVERIFY(QFile::exists(peer.storagePath(photo)));
        QCOMPARE(peer.stored("competitions", id).value("photo").toString(), photo);

        // The same image under another form field name is refused: the route reads the "photo"
        // part only.
        QCOMPARE(peer.upload(QStringLiteral("/competitions/%1/photo").arg(id), "logo", "cover.png", pngBytes).status,
                 422);
        // The administrator's competition: a valid image does not make up for the missing right.
        QCOMPARE(peer.upload(QStringLiteral("/competitions/%1/photo").arg(peer.competition(district)), "photo",
                             "cover.png", pngBytes)
                     .status,
                 403);
    }

    void registration()
    {
        CompetitionsPeer peer;
        const qint64 id = peer.competition(district);
        // A local id that hides the competition name of the same spelling above. The team must fit
        // the category and gender of the competition, or the first registration would be refused.
        const qint64 veterans = peer.team(QStringLiteral("ES Plateau Vétérans"));
        const QString path = QStringLiteral("/competitions/%1/register").arg(id);
        // The manager registers a team in a competition of the administrator: what counts for this
        // route is being in charge of the team, not of the competition.
        QCOMPARE(peer.call("POST", path, QJsonObject{{"id_equipe", veterans}}).status, 201);
        QVERIFY(namesOfInDevServerCompetitions(peer.overview(id).object().value("classement").toArray())
                    .contains(QStringLiteral("ES Plateau Vétérans")));
        QCOMPARE(peer.overview(id).object().value("statistiques").toObject().value("equipes_participantes").toInt(), 6);
        // Registering twice is an error and not a silent success, so the count of 6 teams checked
        // at the end has no duplicate.
        QCOMPARE(peer.call("POST", path, QJsonObject{{"id_equipe", veterans}}).status, 422);

        const Reply foreign =
            peer.call("POST", path, QJsonObject{{"id_equipe", peer.team(QStringLiteral("RC Yopougon Juniors"))}});
        QCOMPARE(foreign.status, 403);
        QVERIFY(!foreign.object().value("message").toString().isEmpty());
        // A team id that does not exist comes in the body, so it is answered as an invalid value
        // with 422 and not as a missing page.
        QCOMPARE(peer.call("POST", path, QJsonObject{{"id_equipe", 99999}}).status, 422);
        QCOMPARE(peer.stored("competitions", id).value("teams").toArray().size(), 6);
    }

    // What a competition cannot take is refused with a message the client shows, by
    // registration and by linking alike; nothing changes.
    void teamsTheCompetitionCannotTake_data()
    {
        QTest::addColumn<QString>("competition");
        QTest::addColumn<QString>("team");
        QTest::addColumn<QString>("message");
        QTest::newRow("another category") << district << "ES Plateau Juniors"
                                          << "Cette équipe n'est pas de la catégorie de la compétition (Senior).";
        QTest::newRow("another gender") << district << QStringLiteral("ES Plateau Féminines")
                                        << "Cette équipe n'est pas du genre de la compétition (Masculin).";
        QTest::newRow("a finished competition")
            << peace << "ES Plateau Cadets"
            << "Cette compétition est terminée ou annulée : elle ne prend plus d'équipe.";
        QTest::newRow("a cancelled competition")
            << schools << "ES Plateau Cadets"
            << "Cette compétition est terminée ou annulée : elle ne prend plus d'équipe.";
    }

    void teamsTheCompetitionCannotTake()
    {
        QFETCH(QString, competition);
        QFETCH(QString, team);
        QFETCH(QString, message);
        CompetitionsPeer peer;
        // The administrator passes the rights checks of both routes. As the manager, linking would
        // stop at 403 for the competitions of others, before the rule under test is reached.
        peer.signIn(adminEmail, adminPassword);
        const qint64 id = peer.competition(competition);
        const qint64 teamId = peer.team(team);
        // Without this check a misspelt demo name would give id 0, and the failure below would
        // point to the wrong cause.
        QVERIFY(id > 0 && teamId > 0);
        const QJsonArray before = peer.stored("competitions", id).value("teams").toArray();
        const Reply registered =
            peer.call("POST", QStringLiteral("/competitions/%1/register").arg(id), QJsonObject{{"id_equipe", teamId}});
        QCOMPARE(registered.status, 422);
        QCOMPARE(registered.object().value("message").toString(), message);
        const Reply linked =
            peer.call("POST", QStringLiteral("/competitions/%1/resources/equipes/%2").arg(id).arg(teamId));
        QCOMPARE(linked.status, 422);
        QCOMPARE(linked.object().value("message").toString(), message);
        // Compares the whole list of teams, not only its size, so a swapped or altered entry would
        // show too.
        QCOMPARE(peer.stored("competitions", id).value("teams").toArray(), before);
    }

    // A team that plays matches of the competition stays in it, and in its standings.
    void aTeamWithMatchesStays()
    {
        CompetitionsPeer peer;
        peer.signIn(adminEmail, adminPassword);
        const qint64 id = peer.competition(district);
        const qint64 seniors = peer.team(QStringLiteral("ES Plateau Seniors"));
        // The link route switches the state: the team is already in the competition, so this POST
        // asks to take it out.
        const Reply unlinked =
            peer.call("POST", QStringLiteral("/competitions/%1/resources/equipes/%2").arg(id).arg(seniors));
        QCOMPARE(unlinked.status, 422);
        QCOMPARE(unlinked.object().value("message").toString(),
                 QStringLiteral("Cette équipe a des matchs dans la compétition : elle ne peut pas en être retirée."));
        QCOMPARE(peer.overview(id).object().value("classement").toArray().size(), 5);
    }

    void teamSelection()
    {
        CompetitionsPeer peer;
        const qint64 id = peer.competition(district);
        const qint64 own = peer.team(QStringLiteral("ES Plateau Seniors"));
        const QString base = QStringLiteral("/competitions/%1/teams/%2/").arg(id).arg(own);
        // Reads the selection from the server at each call, so it shows the state after the last
        // change and not a copy from the start.
        auto selectedIds = [&] {
            QList<qint64> ids;
            for (const QJsonValue &player :
                 peer.call("GET", base + QStringLiteral("selections")).object().value("joueurs").toArray()) {
                if (player.toObject().value("statut").toInt() == 1)
                    ids.append(player.toObject().value("id").toInteger());
            }
            return ids;
        };

        const QJsonObject info = peer.call("GET", base + QStringLiteral("selections")).object();
        QCOMPARE(info.value("is_owner"), QJsonValue(true));
        QCOMPARE(info.value("competition").toObject().value("selection").toInt(), 1);
        QCOMPARE(info.value("responsable").toObject().value("email").toString(), managerEmail);
        QCOMPARE(info.value("team").toObject().value("lieu").toString(), QStringLiteral("Plateau, Abidjan"));
        const QJsonArray players = info.value("joueurs").toArray();
        // Counts the expected players from the stored positions: a comparison that holds adds 1.
        // Positions of the team of another type, such as staff, are left out.
        int squad = 0;
        for (const QJsonObject &position : peer.records("positions"))
            squad += position.value("id_equipe").toInteger() == own && position.value("type").toString() == "Joueurs";
        QCOMPARE(players.size(), squad);
        QVERIFY(players.first().toObject().contains("poste"));
        QVERIFY(players.first().toObject().value("age").isDouble());

        // Relies on the demo data, where the first listed player is selected and the third is not.
        // The number of selected players then goes from 2 to 3 with the addition and back to 2
        // with the removal.
        const qint64 third = players.at(2).toObject().value("id").toInteger();
        const qint64 first = players.at(0).toObject().value("id").toInteger();
        QCOMPARE(selectedIds().size(), 2);
        QCOMPARE(peer.call("POST", base + QStringLiteral("selection"), QJsonObject{{"id_utilisateur", third}}).status,
                 201);
        QVERIFY(selectedIds().contains(third));
        QCOMPARE(peer.call("DELETE", base + QStringLiteral("selection/%1").arg(first)).status, 200);
        QCOMPARE(selectedIds().size(), 2);
        QVERIFY(!selectedIds().contains(first));
        // The player is already out of the selection, so there is nothing to remove: a repeated
        // removal gives 404.
        QCOMPARE(peer.call("DELETE", base + QStringLiteral("selection/%1").arg(first)).status, 404);
        // Not a player of the team.
        QCOMPARE(peer.call("POST", base + QStringLiteral("selection"), QJsonObject{{"id_utilisateur", peer.managerId}})
                     .status,
                 422);

        // Another team's selection: readable, not the manager's to change.
        const QString other =
            QStringLiteral("/competitions/%1/teams/%2/").arg(id).arg(peer.team(QStringLiteral("RC Yopougon Seniors")));
        const QJsonObject otherInfo = peer.call("GET", other + QStringLiteral("selections")).object();
        QCOMPARE(otherInfo.value("is_owner"), QJsonValue(false));
        // Takes a real player of that team, so the refusal can only come from the manager not
        // being in charge of it.
        const qint64 otherPlayer = otherInfo.value("joueurs").toArray().last().toObject().value("id").toInteger();
        const Reply refused =
            peer.call("POST", other + QStringLiteral("selection"), QJsonObject{{"id_utilisateur", otherPlayer}});
        QCOMPARE(refused.status, 403);
        QVERIFY(refused.object().value("message").toString().contains(QStringLiteral("responsable")));

        // A closed selection changes for nobody.
        const QString closed = QStringLiteral("/competitions/%1/teams/%2/")
                                   .arg(peer.competition(peace))
                                   .arg(peer.team(QStringLiteral("ES Plateau Juniors")));
        // This is a team of the peer's own club in a competition whose selection is 0. Reading
        // still works, but a removal is answered with 422 since the state of the competition
        // forbids it.
        const QJsonObject closedInfo = peer.call("GET", closed + QStringLiteral("selections")).object();
        QCOMPARE(closedInfo.value("competition").toObject().value("selection").toInt(), 0);
        QCOMPARE(
            peer.call("DELETE",
                      closed +
                          QStringLiteral("selection/%1")
                              .arg(closedInfo.value("joueurs").toArray().first().toObject().value("id").toInteger()))
                .status,
            422);
        // A team that is not registered has no selection.
        QCOMPARE(peer.call("GET",
                           QStringLiteral("/competitions/%1/teams/%2/selections")
                               .arg(id)
                               .arg(peer.team(QStringLiteral("ES Plateau Cadets"))))
                     .status,
                 404);
    }

    void resourcesWithTheirFilters_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");

        QTest::newRow("referees") << "utilisateurs"
                                  << "poste=Arbitre"
                                  << "poste"
                                  << "Arbitre";
        // The accent is written as its UTF-8 bytes in percent form, %C3%A9 for é, because the
        // query goes into the URL as it stands. The server must decode it before comparing it with
        // "Féminin".
        QTest::newRow("women") << "utilisateurs"
                               << "genre=F%C3%A9minin"
                               << "genre"
                               << "Féminin";
        QTest::newRow("teams by name") << "equipes"
                                       << "nom=plateau"
                                       << "lieu"
                                       << "Plateau, Abidjan";
        QTest::newRow("fields by place") << "terrains"
                                         << "nom=cocody"
                                         << "nom_terrain"
                                         << "Complexe Sportif de Cocody Angré";
    }

    void resourcesWithTheirFilters()
    {
        QFETCH(QString, type);
        QFETCH(QString, query);
        QFETCH(QString, key);
        QFETCH(QString, value);
        CompetitionsPeer peer;
        // The arg call with two strings fills %2 and %3 in one pass, so the inserted query, which
        // may contain percent signs, is not searched for markers again.
        const QJsonObject answer =
            peer.call(
                    "GET",
                    QStringLiteral("/competitions/%1/resources/%2?%3").arg(peer.competition(district)).arg(type, query))
                .object();
        const QJsonArray items = answer.value("items").toObject().value("data").toArray();
        // Without this check an empty reply would pass, as the loop below would have nothing to
        // compare.
        QVERIFY(!items.isEmpty());
        for (const QJsonValue &item : items)
            QCOMPARE(item.toObject().value(key).toString(), value);
    }

    void resourcesAndTheirLinks()
    {
        CompetitionsPeer peer;
        const qint64 id = peer.competition(communes);
        const QString base = QStringLiteral("/competitions/%1/resources/").arg(id);
        const QJsonObject teams = peer.call("GET", base + QStringLiteral("equipes")).object();
        const QJsonArray items = teams.value("items").toObject().value("data").toArray();
        // The list offers every team, not only the linked ones; which are linked comes separately
        // in "linked", so a client can show both in one view.
        QCOMPARE(items.size(), peer.records("teams").size());
        QStringList names = namesOfInDevServerCompetitions(items);
        QStringList sorted = names;
        // Uses the same kind of comparison as the expected order, by the rules of the locale. A
        // plain comparison of code points would put accented capitals after Z.
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) < 0; });
        QCOMPARE(names, sorted);
        QVERIFY(items.first().toObject().value("owner").toObject().contains("prenoms"));
        const QJsonObject linked = teams.value("linked").toObject();
        QCOMPARE(linked.size(), 4);
        // The keys of "linked" are ids written as text, since JSON object keys are strings; the
        // value 1 marks a link.
        QCOMPARE(linked.value(QString::number(peer.team(QStringLiteral("ES Plateau Seniors")))).toInt(), 1);

        // Unlinking a team takes it out of the standings; linking it again brings it back.
        const qint64 seniors = peer.team(QStringLiteral("ES Plateau Seniors"));
        // The same request switches the link off and then on again. It works here because the cup
        // has no match yet; a team with matches in the competition would be refused with 422.
        const Reply off = peer.call("POST", base + QStringLiteral("equipes/%1").arg(seniors));
        QCOMPARE(off.status, 200);
        QCOMPARE(off.object().value("linked"), QJsonValue(false));
        QCOMPARE(peer.overview(id).object().value("classement").toArray().size(), 3);
        QCOMPARE(peer.call("POST", base + QStringLiteral("equipes/%1").arg(seniors)).object().value("linked"),
                 QJsonValue(true));
        QCOMPARE(peer.overview(id).object().value("classement").toArray().size(), 4);

        // A venue and an official.
        const qint64 field = peer.records("fields").last().value("id").toInteger();
        QCOMPARE(peer.call("POST", base + QStringLiteral("terrains/%1").arg(field)).object().value("linked"),
                 QJsonValue(true));
        QCOMPARE(peer.overview(id).object().value("terrains").toArray().size(), 2);
        const QJsonObject officials = peer.call("GET", base + QStringLiteral("utilisateurs")).object();
        QVERIFY(officials.value("linked").toObject().isEmpty());
        const QJsonObject official = officials.value("items").toObject().value("data").toArray().first().toObject();
        QVERIFY(official.contains("age"));
        QCOMPARE(peer.call("POST", base + QStringLiteral("utilisateurs/%1").arg(official.value("id").toInteger()))
                     .object()
                     .value("linked"),
                 QJsonValue(true));
        const QJsonArray participants = peer.overview(id).object().value("participants").toArray();
        QCOMPARE(participants.size(), 1);
        // The participant shows the post of the linked user, taken over from the user's entry in
        // the list.
        QCOMPARE(participants.first().toObject().value("poste"), official.value("poste"));
        QCOMPARE(peer.call("GET", base + QStringLiteral("utilisateurs"))
                     .object()
                     .value("linked")
                     .toObject()
                     .value(QString::number(official.value("id").toInteger()))
                     .toInt(),
                 1);
        // The id is part of the path here, so an unknown field is a missing resource, 404. The
        // same goes for a resource type the route does not know.
        QCOMPARE(peer.call("POST", base + QStringLiteral("terrains/99999")).status, 404);
        QCOMPARE(peer.call("GET", base + QStringLiteral("arbitres")).status, 404);
    }

    void roundRobinFixtures_data()
    {
        QTest::addColumn<int>("teams");
        QTest::addColumn<int>("fixtures");

        // A single round of n teams has n * (n - 1) / 2 meetings: 4 * 3 / 2 = 6 and 5 * 4 / 2 =
        // 10. The odd number matters because one team has to sit out each round.
        QTest::newRow("four teams") << 4 << 6;
        QTest::newRow("five teams") << 5 << 10;
    }

    void roundRobinFixtures()
    {
        QFETCH(int, teams);
        QFETCH(int, fixtures);
        CompetitionsPeer peer;
        const qint64 id = peer.competition(communes);
        // The cup has four teams in the demo data, so the second row needs a fifth one registered
        // before the fixtures are generated.
        if (teams == 5) {
            QCOMPARE(peer.call("POST", QStringLiteral("/competitions/%1/register").arg(id),
                               QJsonObject{{"id_equipe", peer.team(QStringLiteral("ES Plateau Vétérans"))}})
                         .status,
                     201);
        }
        // Saturdays and Sundays from Wednesday 2030-01-02, two a day, three a week.
        const Reply created = peer.generate(id, {QStringLiteral("Dimanche"), QStringLiteral("Samedi")}, 3, 2,
                                            QStringLiteral("2030-01-02"));
        QCOMPARE(created.status, 201);
        QCOMPARE(created.object().value("created").toInt(), fixtures);

        const QList<QJsonObject> matches = peer.matchesOf(id);
        QCOMPARE(matches.size(), fixtures);
        // The inner set has no order, so A against B and B against A are the same pair. As many
        // pairs as matches therefore means that no two teams meet twice, at home or away.
        QSet<QSet<qint64>> pairs;
        QHash<QString, int> perDay, perWeek;
        for (const QJsonObject &match : matches) {
            pairs.insert(
                {match.value("id_equipe_domicile").toInteger(), match.value("id_equipe_exterieur").toInteger()});
            const QDate date = QDate::fromString(match.value("date_debut").toString(), Qt::ISODate);
            QVERIFY(date >= QDate(2030, 1, 5));
            QVERIFY(date.dayOfWeek() >= 6);
            ++perDay[match.value("date_debut").toString()];
            // Goes back to the Monday of the week and uses it as the key, so that both days of a
            // weekend share one count. For Saturday 2030-01-05, day 6, this takes off 5 days and
            // gives 2029-12-31; Sunday, day 7, takes off 6 and gives the same date.
            ++perWeek[date.addDays(1 - date.dayOfWeek()).toString(Qt::ISODate)];
            // Two matches a day take the first two of the three hours sent; the 16:00 slot would
            // need a third match on the day.
            QVERIFY(QStringList({"09:30", "13:30"}).contains(match.value("heure_debut").toString()));
            QCOMPARE(match.value("statut").toInt(), 0);
            QCOMPARE(match.value("competition").toObject().value("id").toInteger(), id);
            QCOMPARE(match.value("field").toObject().value("nom_terrain").toString(),
                     QStringLiteral("Stade Municipal du Plateau"));
        }
        QCOMPARE(pairs.size(), fixtures);
        for (const int count : perDay)
            QVERIFY(count <= 2);
        for (const int count : perWeek)
            QVERIFY(count <= 3);
        // The first weekend: two on Saturday, one on Sunday.
        QCOMPARE(perDay.value("2030-01-05"), 2);
        QCOMPARE(perDay.value("2030-01-06"), 1);
        QCOMPARE(peer.stored("competitions", id).value("matches_count").toInt(), fixtures);

        // Every meeting is there already: nothing more to create.
        QCOMPARE(peer.generate(id, {QStringLiteral("Samedi")}, 3, 2, QStringLiteral("2030-01-02"))
                     .object()
                     .value("created")
                     .toInt(),
                 0);

        // Clearing removes the matches but keeps the competition, whose stored match count must go
        // back to zero. Clearing once more is not an error and reports 0.
        const Reply cleared = peer.call("DELETE", QStringLiteral("/competitions/%1/matches").arg(id));
        QCOMPARE(cleared.status, 200);
        QCOMPARE(cleared.object().value("deleted").toInt(), fixtures);
        QVERIFY(peer.matchesOf(id).isEmpty());
        QCOMPARE(peer.stored("competitions", id).value("matches_count").toInt(), 0);
        QCOMPARE(
            peer.call("DELETE", QStringLiteral("/competitions/%1/matches").arg(id)).object().value("deleted").toInt(),
            0);
    }

    void fixtureRequestsRefused_data()
    {
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<int>("perWeek");
        QTest::addColumn<int>("perDay");
        QTest::addColumn<QString>("start");

        QTest::newRow("no day") << QStringList{} << 50 << 1 << "2030-01-01";
        // Day names are expected in French, so an English one counts as unknown.
        QTest::newRow("an unknown day") << QStringList{"Sunday"} << 50 << 1 << "2030-01-01";
        QTest::newRow("zero a week") << QStringList{"Samedi"} << 0 << 1 << "2030-01-01";
        QTest::newRow("negative a day") << QStringList{"Samedi"} << 50 << -1 << "2030-01-01";
        QTest::newRow("no start") << QStringList{"Samedi"} << 50 << 1 << "";
        QTest::newRow("a start in the year 9999") << QStringList{"Samedi"} << 1 << 1 << "9999-12-25";
        QTest::newRow("a start past 2100") << QStringList{"Samedi"} << 50 << 1 << "2101-01-01";
        // The start itself is within 2100. Six matches at one a week begin on Saturday 2100-12-25,
        // and the second would already fall in 2101.
        QTest::newRow("a schedule running past 2100") << QStringList{"Samedi"} << 1 << 1 << "2100-12-20";
    }

    void fixtureRequestsRefused()
    {
        QFETCH(QStringList, days);
        QFETCH(int, perWeek);
        QFETCH(int, perDay);
        QFETCH(QString, start);
        CompetitionsPeer peer;
        const qint64 id = peer.competition(communes);
        QCOMPARE(peer.generate(id, days, perWeek, perDay, start).status, 422);
        // Nothing may be stored on a refusal, not even the matches that would still have fitted
        // before the end of 2100.
        QVERIFY(peer.matchesOf(id).isEmpty());
    }

    // Fixtures up to the last day of 2100: every match gets a date the calendars read.
    void fixturesEndByTheEndOf2100()
    {
        CompetitionsPeer peer;
        const qint64 id = peer.competition(communes);
        // The wording is compared in full and under the "date_debut" key, because the start date
        // is the value the user has to change.
        const Reply late = peer.generate(id, {QStringLiteral("Samedi")}, 1, 1, QStringLiteral("2100-12-20"));
        QCOMPARE(late.object().value(QStringLiteral("errors")).toObject().value(QStringLiteral("date_debut")),
                 QJsonArray{QStringLiteral("Les matchs doivent se jouer au plus tard le 31/12/2100 : choisissez une "
                                           "date de début plus proche.")});
        // Six Saturdays from 2100-11-06 end on 2100-12-11, so this schedule fits.
        QCOMPARE(peer.generate(id, {QStringLiteral("Samedi")}, 1, 1, QStringLiteral("2100-11-01")).status, 201);
        QStringList days;
        // The dates are read in stored order and compared as a list, so a skipped week, a doubled
        // Saturday or another sequence fails.
        for (const QJsonObject &match : peer.matchesOf(id))
            days.append(match.value(QStringLiteral("date_debut")).toString());
        // Four teams, six matches, one each Saturday.
        QCOMPARE(
            days,
            (QStringList{QStringLiteral("2100-11-06"), QStringLiteral("2100-11-13"), QStringLiteral("2100-11-20"),
                         QStringLiteral("2100-11-27"), QStringLiteral("2100-12-04"), QStringLiteral("2100-12-11")}));
    }

    void fixturesNeedTwoTeams()
    {
        CompetitionsPeer peer;
        // A new competition needs no more than a name and has no team yet, so no pair can be
        // formed. All other values of the request below are valid, which leaves the missing teams
        // as the reason for the refusal.
        const qint64 id = peer.call("POST", QStringLiteral("/competitions"), QJsonObject{{"nom", "Coupe vide"}})
                              .object()
                              .value("id")
                              .toInteger();
        const Reply refused = peer.generate(id, {QStringLiteral("Samedi")}, 50, 1, QStringLiteral("2030-01-01"));
        QCOMPARE(refused.status, 422);
        QVERIFY(!refused.object().value("message").toString().isEmpty());
    }
};

// The class with Q_OBJECT is declared in this .cpp, so the output of moc is included after it.
// Without that include its meta-object would be undefined at link time, and Qt Test finds the test
// slots through it.
KELZA_TEST_MAIN(TestDevServerCompetitions)
#include "tst_dev_server_competitions.moc"
