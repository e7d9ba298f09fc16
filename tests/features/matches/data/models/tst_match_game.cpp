/*
 * Reads match records from JSON text, checks the values derived from them, and writes them back to
 * JSON. Most cases splice a small piece of JSON into a minimal valid record, parse it, build the
 * model, and then compare a field, a computed result or the path named in the error. Cases share
 * no state, since each one builds its own record, but many lean on the ids the minimal record
 * uses: creator 2, home team 10 and away team 20.
 */
#include "features/matches/data/models/match_game.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_type_error.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;

namespace {

// The text must hold an object at its top level, because as_object gives access to nothing else.
// The result is returned by value, so it outlives the parsed value it was taken from.
boost::json::object objectFrom(const QByteArray &json)
{
    return json::parseJson(json).as_object();
}

// Errors thrown by fromJson are left to pass through, which is what lets refusesMalformedRecords
// catch them.
MatchGame matchFrom(const QByteArray &json)
{
    return MatchGame::fromJson(objectFrom(json));
}

// The four required keys, then `extra` (a JSON object's members, without braces).
QByteArray matchText(const QByteArray &extra = {})
{
    // The closing brace is left off here and added on return, so that extra members can be
    // appended in between. Changing these ids changes the meaning of goals (10 and 20) and
    // canOperate (2).
    QByteArray json = R"({"id": 1, "id_utilisateur": 2, "id_equipe_domicile": 10, "id_equipe_exterieur": 20)";
    if (!extra.isEmpty())
        json += ", " + extra;
    return json + "}";
}

// Lists keys in the order the object holds them. A boost::json::object iterates in insertion
// order, so comparing this list checks the order in which toJson writes as well as which keys it
// writes.
QStringList keysOf(const boost::json::object &object)
{
    QStringList keys;
    // The length is passed along with the pointer because a key is a string view, which makes no
    // promise of a terminating zero.
    for (const boost::json::key_value_pair &entry : object)
        keys << QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size()));
    return keys;
}

} // namespace

// Qt Test runs the private slots as test cases, so a helper placed among them would be run as a
// test too. A slot whose name ends in _data is not a case itself: it fills the table for the slot
// of the same name, which then runs once per row.
class TestMatchGame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row breaks one thing and names the path at which it must be reported. Nested keys are
    // joined with dots and list positions are written in brackets from 0, so the type of the first
    // event is game_events[0].jeu.
    void refusesMalformedRecords_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("path");
        // The rows about the four required keys spell out the whole record, since matchText
        // supplies valid values for all of them and cannot leave one out.
        QTest::newRow("id as text") << QByteArray(R"({"id": "12", "id_utilisateur": 2,)"
                                                  R"( "id_equipe_domicile": 10, "id_equipe_exterieur": 20})")
                                    << "id";
        QTest::newRow("id null") << QByteArray(R"({"id": null, "id_utilisateur": 2,)"
                                               R"( "id_equipe_domicile": 10, "id_equipe_exterieur": 20})")
                                 << "id";
        QTest::newRow("no creator") << QByteArray(R"({"id": 1, "id_equipe_domicile": 10, "id_equipe_exterieur": 20})")
                                    << "id_utilisateur";
        QTest::newRow("no home team id") << QByteArray(R"({"id": 1, "id_utilisateur": 2, "id_equipe_exterieur": 20})")
                                         << "id_equipe_domicile";
        QTest::newRow("no away team id") << QByteArray(R"({"id": 1, "id_utilisateur": 2, "id_equipe_domicile": 10})")
                                         << "id_equipe_exterieur";
        // From here on matchText provides the required keys, so the added member is the only
        // possible cause of the refusal. These members may be absent, but once present they must
        // have the right type.
        QTest::newRow("statut as text") << matchText(R"("statut": "1")") << "statut";
        QTest::newRow("date as number") << matchText(R"("date_debut": 20250301)") << "date_debut";
        QTest::newRow("venue id as text") << matchText(R"("lieu": "3")") << "lieu";
        // 1e300 fits a double but not a signed 64-bit integer, whose largest value is about
        // 9.2e18. 1e400 in the next row is beyond even a double, which ends near 1.8e308. Both
        // must be refused rather than turned into some arbitrary id.
        QTest::newRow("id beyond 64 bits") << matchText(R"("id_competition": 1e300)") << "id_competition";
        QTest::newRow("id infinite") << matchText(R"("id_competition": 1e400)") << "id_competition";
        QTest::newRow("team without name") << matchText(R"("home_team": {"id": 10})") << "home_team.nom";
        QTest::newRow("team as a list") << matchText(R"("away_team": [])") << "away_team";
        QTest::newRow("competition without name") << matchText(R"("competition": {"id": 5})") << "competition.nom";
        QTest::newRow("field without id") << matchText(R"("field": {"nom_terrain": "Stade"})") << "field.id";
        // The three levels of a list are checked separately: the container itself, an element that
        // is no object, and a key inside an element. Only the last two carry an index in their
        // path.
        QTest::newRow("events not a list") << matchText(R"("game_events": {})") << "game_events";
        QTest::newRow("event not an object") << matchText(R"("game_events": [3])") << "game_events[0]";
        // All the other required keys of the event are present, so the error can only come from
        // the one left out. The same holds for the rows without clock and without player id.
        QTest::newRow("event without type")
            << matchText(R"("game_events": [{"id": 1, "id_match": 1, "id_equipe": 10, "id_utilisateur": 7,)"
                         R"( "temps": "10:00"}])")
            << "game_events[0].jeu";
        QTest::newRow("event without clock")
            << matchText(R"("game_events": [{"id": 1, "id_match": 1, "id_equipe": 10, "id_utilisateur": 7,)"
                         R"( "jeu": "Corners"}])")
            << "game_events[0].temps";
        QTest::newRow("event player without id")
            << matchText(R"("game_events": [{"id": 1, "id_match": 1, "id_equipe": 10, "id_utilisateur": 7,)"
                         R"( "jeu": "Corners", "temps": "10:00", "player": {"nom": "Koné"}}])")
            << "game_events[0].player.id";
        // A count may be missing, in which case it is 0, but a number in quotes is not converted.
        QTest::newRow("score count as text")
            << matchText(R"("scores": [{"id": 1, "id_equipe": 10, "buts": "2"}])") << "scores[0].buts";
        QTest::newRow("score without team") << matchText(R"("scores": [{"id": 1}])") << "scores[0].id_equipe";
    }

    // Passes only if reading throws a JsonTypeError whose message begins with the expected path.
    // When nothing is thrown, QFAIL records the failure, and an exception of another type is not
    // taken for a refusal.
    void refusesMalformedRecords()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, path);
        try {
            matchFrom(json);
            QFAIL("the record was read");
        } catch (const json::JsonTypeError &error) {
            // The colon marks the end of the path. Without it the expected path "id" would also
            // accept a message about "id_utilisateur", which begins with the same letters.
            QVERIFY2(QString::fromUtf8(error.what()).startsWith(path + ':'), error.what());
        }
    }

    // Covers what is filled in when optional keys are missing, and how real numbers become
    // integers.
    void defaultsAndTruncation()
    {
        // Lists that were not sent stay absent instead of becoming empty, yet the methods that
        // walk them must still work: no valid events and no goals on either side.
        const MatchGame minimal = matchFrom(matchText());
        QCOMPARE(minimal.statut, 0);
        QCOMPARE(minimal.idCompetition, std::nullopt);
        QCOMPARE(minimal.gameEvents, std::nullopt);
        QCOMPARE(minimal.scores, std::nullopt);
        QVERIFY(minimal.validEvents().isEmpty());
        QCOMPARE(minimal.homeGoals(), 0);
        QCOMPARE(minimal.awayGoals(), 0);

        // Reals are cut toward zero. 12.7 gives 12, -2.9 gives -2 where rounding down would give
        // -3, and 3.99 gives 3 where rounding to the nearest would give 4.
        const MatchGame reals = matchFrom(R"({"id": 12.7, "id_utilisateur": -2.9, "id_equipe_domicile": 10.0,)"
                                          R"( "id_equipe_exterieur": 20, "statut": 3.99,)"
                                          R"( "game_events": [{"id": 1, "id_match": 12, "id_equipe": 0,)"
                                          R"( "id_utilisateur": 0, "jeu": "Fin de match", "temps": "90:00"}],)"
                                          R"( "scores": [{"id": 4, "id_equipe": 10}]})");
        QCOMPARE(reals.id, 12);
        QCOMPARE(reals.idUtilisateur, -2);
        QCOMPARE(reals.statut, 3);
        // An event without "statut" gets 1, while a match without it gets 0, as checked above. The
        // difference matters because validEvents keeps an event that has no status of its own.
        QCOMPARE(reals.gameEvents->first().statut, 1);
        QCOMPARE(reals.gameEvents->first().player, std::nullopt);
        const MatchScore score = reals.scores->first();
        // The row holds nothing but its id and its team, so all nine counts must fall back to 0.
        // The result is text and stays absent instead.
        QCOMPARE(score.buts + score.butsEncaisses + score.tiresCadres + score.tiresNonCadres + score.tiresAuButs +
                     score.coupsFrancs + score.corners + score.cartonsJaunes + score.cartonsRouges,
                 0);
        QCOMPARE(score.resultat, std::nullopt);
    }

    // Goals come from the score row of a team if there is one, and otherwise from counting that
    // team's valid goal events. The two sides are decided independently.
    void goals_data()
    {
        QTest::addColumn<QByteArray>("scores");
        QTest::addColumn<QByteArray>("events");
        QTest::addColumn<qint64>("home");
        QTest::addColumn<qint64>("away");
        // Counted from events, this list gives 2 to 0. For team 10, events 1 and 2 count, the
        // first because a missing status means 1, and event 3 is out with status 0. For team 20,
        // event 4 has status 2, event 5 spells the type with a small m and event 6 is another
        // type, so none counts. Event 7 belongs to team 0, which is neither side.
        const QByteArray twoHomeGoals =
            R"([{"id": 1, "id_match": 1, "id_equipe": 10, "id_utilisateur": 7, "jeu": "Buts Marqués", "temps": "05:00"},)"
            R"( {"id": 2, "id_match": 1, "id_equipe": 10, "id_utilisateur": 7, "jeu": "Buts Marqués", "temps": "09:00",)"
            R"( "statut": 1},)"
            R"( {"id": 3, "id_match": 1, "id_equipe": 10, "id_utilisateur": 8, "jeu": "Buts Marqués", "temps": "12:00",)"
            R"( "statut": 0},)"
            R"( {"id": 4, "id_match": 1, "id_equipe": 20, "id_utilisateur": 9, "jeu": "Buts Marqués", "temps": "30:00",)"
            R"( "statut": 2},)"
            R"( {"id": 5, "id_match": 1, "id_equipe": 20, "id_utilisateur": 9, "jeu": "Buts marqués", "temps": "31:00"},)"
            R"( {"id": 6, "id_match": 1, "id_equipe": 20, "id_utilisateur": 9, "jeu": "Tirs Cadrés", "temps": "32:00"},)"
            R"( {"id": 7, "id_match": 1, "id_equipe": 0, "id_utilisateur": 0, "jeu": "Buts Marqués", "temps": "33:00"}])";
        // A JSON null stands for a list that was not sent.
        QTest::newRow("no rows, no events") << QByteArray("null") << QByteArray("null") << qint64(0) << qint64(0);
        QTest::newRow("valid goal events only") << QByteArray("[]") << twoHomeGoals << qint64(2) << qint64(0);
        // The presence of a row decides, not its value: 0 goals in the row beats the 2 found in
        // the events. Team 20 has no row here, so its 0 comes from the events.
        QTest::newRow("a row at 0 wins over events")
            << QByteArray(R"([{"id": 1, "id_equipe": 10, "buts": 0}])") << twoHomeGoals << qint64(0) << qint64(0);
        // Team 99 plays on neither side, so its 7 goals are skipped and both teams fall back to
        // the events.
        QTest::newRow("rows of other teams ignored")
            << QByteArray(R"([{"id": 1, "id_equipe": 99, "buts": 7}])") << twoHomeGoals << qint64(2) << qint64(0);
        // Rows are found by team id and not by position: the home row comes second and still gives
        // 3. Team 20 has two rows, and the first one supplies 1 while the later 5 is ignored.
        QTest::newRow("first row of a team wins")
            << QByteArray(R"([{"id": 1, "id_equipe": 20, "buts": 1}, {"id": 2, "id_equipe": 10, "buts": 3},)"
                          R"( {"id": 3, "id_equipe": 20, "buts": 5}])")
            << twoHomeGoals << qint64(3) << qint64(1);
    }

    // Both columns are pasted in as raw JSON, which is why a cell can hold either a list or null.
    void goals()
    {
        QFETCH(QByteArray, scores);
        QFETCH(QByteArray, events);
        QFETCH(qint64, home);
        QFETCH(qint64, away);
        const MatchGame game = matchFrom(matchText("\"scores\": " + scores + ", \"game_events\": " + events));
        QCOMPARE(game.homeGoals(), home);
        QCOMPARE(game.awayGoals(), away);
    }

    // Filtering must keep the order of the list received, whatever the ids or clock times say.
    void validEventsKeepTheirOrder()
    {
        const MatchGame game = matchFrom(matchText(
            R"("game_events": [)"
            R"({"id": 3, "id_match": 1, "id_equipe": 0, "id_utilisateur": 0, "jeu": "Pause", "temps": "45:00"},)"
            R"({"id": 1, "id_match": 1, "id_equipe": 10, "id_utilisateur": 7, "jeu": "Corners",)"
            R"( "temps": "10:00", "statut": 0},)"
            R"({"id": 2, "id_match": 1, "id_equipe": 20, "id_utilisateur": 8, "jeu": "Corners",)"
            R"( "temps": "05:00"}])"));
        // Event 3 at 45:00 stays ahead of event 2 at 05:00, so sorting by id or by time would fail
        // here. Event 1 is dropped for its status 0, and the other two have no status and count as
        // valid.
        QList<qint64> ids;
        for (const GameEvent &event : game.validEvents())
            ids << event.id;
        QCOMPARE(ids, QList<qint64>({3, 2}));
        // Without a list of scores even the home team has no row, and the answer is an absent
        // value rather than a row of zeros.
        QCOMPARE(game.scoreForTeam(10), std::nullopt);
    }

    // A user may operate a match as its creator, which is user 2 in matchText, or as its
    // announcer. Naming an announcer takes nothing away from the creator.
    void canOperate_data()
    {
        QTest::addColumn<QByteArray>("announcer");
        QTest::addColumn<qint64>("user");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("creator") << QByteArray("null") << qint64(2) << true;
        QTest::newRow("creator, another announcer") << QByteArray("5") << qint64(2) << true;
        QTest::newRow("no announcer") << QByteArray("null") << qint64(5) << false;
        QTest::newRow("announcer") << QByteArray("5") << qint64(5) << true;
        QTest::newRow("another user") << QByteArray("5") << qint64(6) << false;
        // An id of 0 never grants the right, even though announcer and user are equal here. In the
        // next row a missing announcer must not be treated as 0 either, or user 0 would be let in.
        QTest::newRow("announcer 0, user 0") << QByteArray("0") << qint64(0) << false;
        QTest::newRow("no announcer, user 0") << QByteArray("null") << qint64(0) << false;
    }

    void canOperate()
    {
        QFETCH(QByteArray, announcer);
        QFETCH(qint64, user);
        QFETCH(bool, allowed);
        QCOMPARE(matchFrom(matchText("\"id_annonciateur_public\": " + announcer)).canOperate(user), allowed);
    }

    // Known event types map to a singular label for display. The comparison is exact, including
    // case and accents, and any type that is not recognised is returned as it came.
    void eventLabels_data()
    {
        // Both columns are QString because Qt Test turns a plain string literal in a row into one,
        // reading it as UTF-8. The accented labels depend on that.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("label");
        QTest::newRow("goal") << "Buts Marqués"
                              << "But";
        QTest::newRow("assist") << "Passes Décisives"
                                << "Passe décisive";
        QTest::newRow("free kick") << "Coups Francs"
                                   << "Coup franc";
        QTest::newRow("penalty") << "Tirs au But"
                                 << "Pénalty";
        QTest::newRow("on target") << "Tirs Cadrés"
                                   << "Tir cadré";
        QTest::newRow("off target") << "Tirs non Cadrés"
                                    << "Tir non cadré";
        QTest::newRow("corner") << "Corners"
                                << "Corner";
        QTest::newRow("yellow") << "Cartons Jaunes"
                                << "Carton jaune";
        QTest::newRow("red") << "Cartons Rouges"
                             << "Carton rouge";
        QTest::newRow("start") << "Début de match"
                               << "Début de match";
        // The start of the match is accepted with or without its accent, and both spellings give
        // the accented label.
        QTest::newRow("start without accent") << "Debut de match"
                                              << "Début de match";
        QTest::newRow("end") << "Fin de match"
                             << "Fin de match";
        // This row and the next two return their input untouched. "buts marqués" differs from a
        // known type by one capital letter only, which is enough to miss the match, and an empty
        // type gives an empty label.
        QTest::newRow("unknown") << "Fautes Comises"
                                 << "Fautes Comises";
        QTest::newRow("other case") << "buts marqués"
                                    << "buts marqués";
        QTest::newRow("empty") << ""
                               << "";
    }

    void eventLabels()
    {
        QFETCH(QString, type);
        QFETCH(QString, label);
        QCOMPARE(GameEventType::label(type), label);
    }

    // The full name puts the given names first, with one blank between the parts only when both
    // have text.
    void playerNames_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("fullName");
        QTest::newRow("both") << QByteArray(R"({"id": 1, "nom": "Koné", "prenoms": "Ibrahim"})") << "Ibrahim Koné";
        QTest::newRow("given names only") << QByteArray(R"({"id": 1, "prenoms": "Ibrahim"})") << "Ibrahim";
        QTest::newRow("empty given names") << QByteArray(R"({"id": 1, "nom": "Koné", "prenoms": ""})") << "Koné";
        // Only the id is needed to read a player. A null name and missing given names together
        // give an empty string, not a lone blank.
        QTest::newRow("neither") << QByteArray(R"({"id": 1, "nom": null})") << "";
        // Parts are not trimmed. The blank after "Ibrahim", the separator and the blank before
        // "Koné" add up to the three blanks expected.
        QTest::newRow("blanks kept") << QByteArray(R"({"id": 1, "nom": " Koné", "prenoms": "Ibrahim "})")
                                     << "Ibrahim   Koné";
    }

    void playerNames()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, fullName);
        QCOMPARE(GamePlayerRef::fromJson(objectFrom(json)).fullName(), fullName);
    }

    // Checks the written keys first and then the round trip, for a full record, a minimal one and
    // one with empty lists.
    void writesEveryKeyAndReadsBack()
    {
        // All top-level keys have a value, and the ids of the officials differ from one another,
        // so a value written under its neighbour's key would no longer compare equal after reading
        // back.
        const MatchGame full = matchFrom(
            R"({"id": 31, "id_utilisateur": 2, "id_competition": 4, "id_equipe_domicile": 10, "id_equipe_exterieur": 20,)"
            R"( "statut": 3, "date_debut": "2026-03-01", "heure_debut": "16:00", "id_annonciateur_public": 5,)"
            R"( "genre": "Masculin", "categorie": "Senior", "lieu": 3, "saison": "2026-2027", "id_arbitre_principal": 6,)"
            R"( "id_arbitre_de_touche_1": 7, "id_arbitre_de_touche_2": 8, "id_commentateur_1": 9,)"
            R"( "id_commentateur_2": 11, "id_chronometreur": 12,)"
            R"( "home_team": {"id": 10, "nom": "ES Plateau", "logo": "teams/a.png", "lieu": "Plateau"},)"
            R"( "away_team": {"id": 20, "nom": "Olympique Cocody", "logo": null, "lieu": null},)"
            R"( "competition": {"id": 4, "nom": "Coupe du District"},)"
            R"( "field": {"id": 3, "nom_terrain": "Stade Municipal", "lieu": "Cocody", "photo": null},)"
            R"( "game_events": [{"id": 1, "id_match": 31, "id_equipe": 10, "id_utilisateur": 7, "jeu": "Buts Marqués",)"
            R"( "temps": "12:30", "statut": 0, "player": {"id": 7, "nom": "Koné", "prenoms": null, "avatar": "a.png"}}],)"
            R"( "scores": [{"id": 1, "id_equipe": 10, "buts": 2, "buts_encaisses": 1, "tires_cadres": 5,)"
            R"( "tires_non_cadres": 3, "tires_au_buts": 1, "coups_francs": 4, "corners": 6, "cartons_jaunes": 2,)"
            R"( "cartons_rouges": 1, "resultat": "Victoire"}],)"
            R"( "updated_at": "2026-03-01T18:00:00Z"})");
        const boost::json::object written = full.toJson();
        // This list fixes the order as well as the names. A key added to the model has to be added
        // here at its place, and the size expected of the sparse record below grows with it.
        QCOMPARE(keysOf(written),
                 QStringList({"id",
                              "id_utilisateur",
                              "id_competition",
                              "id_equipe_domicile",
                              "id_equipe_exterieur",
                              "statut",
                              "date_debut",
                              "heure_debut",
                              "id_annonciateur_public",
                              "genre",
                              "categorie",
                              "lieu",
                              "saison",
                              "id_arbitre_principal",
                              "id_arbitre_de_touche_1",
                              "id_arbitre_de_touche_2",
                              "id_commentateur_1",
                              "id_commentateur_2",
                              "id_chronometreur",
                              "home_team",
                              "away_team",
                              "competition",
                              "field",
                              "game_events",
                              "scores",
                              "updated_at"}));
        QCOMPARE(keysOf(written.at("home_team").as_object()), QStringList({"id", "nom", "logo", "lieu"}));
        // The photo was null in the input, yet its key is expected, because nested objects write
        // their absent values too. The same goes for the given names of the player further down.
        QCOMPARE(keysOf(written.at("field").as_object()), QStringList({"id", "nom_terrain", "lieu", "photo"}));
        // The reference points into the written object and stays valid because that object is a
        // local that is not changed afterwards.
        const boost::json::object &event = written.at("game_events").as_array().at(0).as_object();
        QCOMPARE(keysOf(event),
                 QStringList({"id", "id_match", "id_equipe", "id_utilisateur", "jeu", "temps", "statut", "player"}));
        QCOMPARE(keysOf(event.at("player").as_object()), QStringList({"id", "nom", "prenoms", "avatar"}));
        QCOMPARE(
            keysOf(written.at("scores").as_array().at(0).as_object()),
            QStringList({"id", "id_equipe", "buts", "buts_encaisses", "tires_cadres", "tires_non_cadres",
                         "tires_au_buts", "coups_francs", "corners", "cartons_jaunes", "cartons_rouges", "resultat"}));
        // Compares whole records, so a value lost or altered in either direction shows up here
        // even when the key lists above match.
        QCOMPARE(MatchGame::fromJson(written), full);

        // Absent values are written as null and read back absent, lists included.
        const MatchGame minimal = matchFrom(matchText());
        const boost::json::object sparse = minimal.toJson();
        // The same 26 keys as in the full record: missing values do not make the object smaller.
        QCOMPARE(sparse.size(), std::size_t(26));
        QVERIFY(sparse.at("game_events").is_null());
        QVERIFY(sparse.at("home_team").is_null());
        QCOMPARE(MatchGame::fromJson(sparse), minimal);
        // An empty list stays an empty list.
        const MatchGame empty = matchFrom(matchText(R"("game_events": [], "scores": [])"));
        // The expected optional is built around an empty list on purpose. An optional without a
        // value would not be equal to it, and that is the difference between a list sent empty and
        // one not sent.
        QCOMPARE(MatchGame::fromJson(empty.toJson()).gameEvents, std::optional<QList<GameEvent>>(QList<GameEvent>()));
    }
};

// The class is declared in a source file and not in a header, so the generated moc code has to be
// included after it for its meta-object to be defined.
KELZA_TEST_GUILESS_MAIN(TestMatchGame)
#include "tst_match_game.moc"
