#include "features/competitions/data/models/competition_overview.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_type_error.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"

#include <QTest>

using namespace kelza;

namespace {

boost::json::object objectFrom(const QByteArray &json)
{
    return json::parseJson(json).as_object();
}

// A standings row whose `key` holds `value` (JSON text).
StandingRow rowWith(const char *key, const QByteArray &value)
{
    return StandingRow::fromJson(objectFrom(QByteArray("{\"") + key + "\": " + value + "}"));
}

const QByteArray validCompetition = R"("competition": {"id": 7, "id_utilisateur": 3, "nom": "Coupe"})";

QStringList keysOfInCompetitionOverview(const boost::json::object &object)
{
    QStringList keys;
    for (const boost::json::key_value_pair &entry : object)
        keys << QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size()));
    return keys;
}

} // namespace

class TestCompetitionOverview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Texts: the logo of a standings row.
    void texts_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<std::optional<QString>>("text");
        QTest::newRow("text") << QByteArray(R"("a.png")") << std::optional<QString>("a.png");
        QTest::newRow("empty text stays") << QByteArray(R"("")") << std::optional<QString>("");
        QTest::newRow("integer") << QByteArray("12") << std::optional<QString>("12");
        QTest::newRow("negative integer") << QByteArray("-4") << std::optional<QString>("-4");
        QTest::newRow("real") << QByteArray("1.5") << std::optional<QString>("1.5");
        QTest::newRow("whole real keeps .0") << QByteArray("3.0") << std::optional<QString>("3.0");
        QTest::newRow("huge real") << QByteArray("1e21") << std::optional<QString>("1e+21");
        QTest::newRow("true") << QByteArray("true") << std::optional<QString>("true");
        QTest::newRow("false") << QByteArray("false") << std::optional<QString>("false");
        QTest::newRow("null") << QByteArray("null") << std::optional<QString>();
    }

    void texts()
    {
        QFETCH(QByteArray, value);
        QFETCH(std::optional<QString>, text);
        QCOMPARE(rowWith("logo", value).logo, text);
        QCOMPARE(StandingRow::fromJson({}).logo, std::nullopt);
        QCOMPARE(rowWith("nom", value).nom, text.value_or(QString()));
    }

    // Whole numbers: the points of a standings row.
    void wholeNumbers_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<qint64>("number");
        QTest::newRow("integer") << QByteArray("12") << qint64(12);
        QTest::newRow("real truncated") << QByteArray("7.99") << qint64(7);
        QTest::newRow("negative real truncated") << QByteArray("-7.99") << qint64(-7);
        QTest::newRow("integer text") << QByteArray(R"("12")") << qint64(12);
        QTest::newRow("integer text with blanks") << QByteArray(R"(" 12 ")") << qint64(12);
        QTest::newRow("real text truncated") << QByteArray(R"("12.7")") << qint64(12);
        QTest::newRow("negative real text") << QByteArray(R"("-3.9")") << qint64(-3);
        QTest::newRow("letters") << QByteArray(R"("abc")") << qint64(0);
        QTest::newRow("empty text") << QByteArray(R"("")") << qint64(0);
        QTest::newRow("true") << QByteArray("true") << qint64(0);
        QTest::newRow("null") << QByteArray("null") << qint64(0);
        QTest::newRow("list") << QByteArray("[3]") << qint64(0);
        QTest::newRow("huge real") << QByteArray("1e300") << qint64(0);
        QTest::newRow("huge negative real") << QByteArray("-1e300") << qint64(0);
        QTest::newRow("infinite real") << QByteArray("1e400") << qint64(0);
        QTest::newRow("2^63") << QByteArray("9223372036854775808") << qint64(0);
        QTest::newRow("huge text") << QByteArray(R"("1e300")") << qint64(0);
        QTest::newRow("huge integer text") << QByteArray(R"("99999999999999999999")") << qint64(0);
        QTest::newRow("NaN text") << QByteArray(R"("NaN")") << qint64(0);
        QTest::newRow("infinity text") << QByteArray(R"("Infinity")") << qint64(0);
        QTest::newRow("inf text") << QByteArray(R"("-inf")") << qint64(0);
    }

    void wholeNumbers()
    {
        QFETCH(QByteArray, value);
        QFETCH(qint64, number);
        QCOMPARE(rowWith("points", value).points, number);
    }

    // Reals: the progression of a standings row.
    void reals_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<double>("number");
        QTest::newRow("real") << QByteArray("45.5") << 45.5;
        QTest::newRow("integer") << QByteArray("45") << 45.0;
        QTest::newRow("real text") << QByteArray(R"("45.5")") << 45.5;
        QTest::newRow("letters") << QByteArray(R"("abc")") << 0.0;
        QTest::newRow("true") << QByteArray("true") << 0.0;
        QTest::newRow("null") << QByteArray("null") << 0.0;
        QTest::newRow("infinite real") << QByteArray("-1e400") << 0.0;
        QTest::newRow("infinite text") << QByteArray(R"("Infinity")") << 0.0;
        QTest::newRow("NaN text") << QByteArray(R"("nan")") << 0.0;
    }

    void reals()
    {
        QFETCH(QByteArray, value);
        QFETCH(double, number);
        QCOMPARE(rowWith("progression", value).progression, number);
    }

    void listsKeepTheirObjects()
    {
        const CompetitionStandings standings = CompetitionStandings::fromJson(
            objectFrom(R"({"id_competition": "4", "nom": "Coupe", "saison": 2026,)"
                       R"( "classement": [1, {"id": 10, "nom": "ES Plateau", "points": "9"}, "x", null, []]})"));
        QCOMPARE(standings.idCompetition, 4);
        QCOMPARE(standings.saison, std::optional<QString>("2026"));
        QCOMPARE(standings.photo, std::nullopt);
        QCOMPARE(standings.classement.size(), 1);
        QCOMPARE(standings.classement.first().points, 9);
        QVERIFY(CompetitionStandings::fromJson(objectFrom(R"({"classement": {"id": 10}})")).classement.isEmpty());

        const StandingRow unnamed = StandingRow::fromJson(objectFrom(R"({"id": 10})"));
        QCOMPARE(unnamed.nom, QString());
        QCOMPARE(unnamed.victoire + unnamed.points + unnamed.differenceButs, 0);
    }

    void overview()
    {
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, CompetitionOverview::fromJson({}));
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError,
                                 CompetitionOverview::fromJson(objectFrom(R"({"competition": "7"})")));

        const CompetitionOverview bare = CompetitionOverview::fromJson(objectFrom("{" + validCompetition + "}"));
        QCOMPARE(bare.competition.id, 7);
        QCOMPARE(bare.statistiques, CompetitionStats());
        QCOMPARE(bare.progression, 0.0);
        QVERIFY(bare.classement.isEmpty() && bare.matchs.isEmpty() && bare.terrains.isEmpty() &&
                bare.participants.isEmpty() && bare.joueurs.isEmpty() && bare.followers.isEmpty());

        const CompetitionOverview full = CompetitionOverview::fromJson(objectFrom(
            "{" + validCompetition +
            R"(, "statistiques": {"equipes_participantes": "5", "nb_matchs": 8, "en_cours": 1, "termines": 4.0,)"
            R"( "futurs": 3, "buts": 17, "passes": 9, "CJ": 6, "CR": "1"},)"
            R"( "progression": "62.5",)"
            R"( "classement": [{"id": 10, "nom": "ES Plateau"}, {"id": 11, "nom": "Olympique Cocody"}],)"
            R"( "matchs": ["x", {"id": 1, "id_utilisateur": 3, "id_equipe_domicile": 10, "id_equipe_exterieur": 11}],)"
            R"( "terrains": [{"id": 2, "nom_terrain": "Stade"}],)"
            R"( "participants": [{"id": "6", "nom": "Traoré", "poste": "Arbitre", "age": "31", "id_liaison": 4}],)"
            R"( "joueurs": [{"player": {"id": 8, "nom": "Koné", "prenoms": "Ibrahim"}, "team": {"nom": "ES Plateau"},)"
            R"( "buts": 3, "passes": "2"}],)"
            R"( "followers": [{"id": 9, "prenoms": "Awa"}]})"));
        QCOMPARE(full.statistiques.equipesParticipantes, 5);
        QCOMPARE(full.statistiques.termines, 4);
        QCOMPARE(full.statistiques.CR, 1);
        QCOMPARE(full.progression, 62.5);
        QCOMPARE(full.classement.size(), 2);
        QCOMPARE(full.matchs.size(), 1);
        QCOMPARE(full.terrains.first().nomTerrain, std::optional<QString>("Stade"));
        QCOMPARE(full.participants.first().id, 6);
        QCOMPARE(full.participants.first().prenoms, QString());
        QCOMPARE(full.participants.first().age, std::optional<qint64>(31));
        QCOMPARE(full.joueurs.first().name, "Koné Ibrahim");
        QCOMPARE(full.joueurs.first().passes, 2);
        QCOMPARE(full.followers.first().fullName(), "Awa");
    }

    // One faulty element of the lists handed to the strict readers fails the whole answer.
    void strictElements_data()
    {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<QString>("path");
        QTest::newRow("competition without name")
            << QByteArray(R"("competition": {"id": 7, "id_utilisateur": 3})") << "competition.nom";
        QTest::newRow("match without away team")
            << QByteArray(validCompetition +
                          R"(, "matchs": [{"id": 1, "id_utilisateur": 3, "id_equipe_domicile": 10}])")
            << "matchs[0].id_equipe_exterieur";
        QTest::newRow("venue without id")
            << QByteArray(validCompetition + R"(, "terrains": [{"id": 2}, {"nom_terrain": "Stade"}])")
            << "terrains[1].id";
        QTest::newRow("follower id as text")
            << QByteArray(validCompetition + R"(, "followers": [{"id": "9"}])") << "followers[0].id";
    }

    void strictElements()
    {
        QFETCH(QByteArray, members);
        QFETCH(QString, path);
        try {
            CompetitionOverview::fromJson(objectFrom("{" + members + "}"));
            QFAIL("the answer was read");
        } catch (const json::JsonTypeError &error) {
            QVERIFY2(QString::fromUtf8(error.what()).startsWith(path + ':'), error.what());
        }
    }

    void rankNames_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("teamName");
        QTest::newRow("surname first") << QByteArray(R"({"player": {"nom": "Koné", "prenoms": "Ibrahim"}})")
                                       << "Koné Ibrahim"
                                       << "";
        QTest::newRow("surname only") << QByteArray(R"({"player": {"nom": "Koné"}, "team": {"nom": "ES"}})") << "Koné"
                                      << "ES";
        QTest::newRow("given names only") << QByteArray(R"({"player": {"prenoms": "Ibrahim"}})") << "Ibrahim"
                                          << "";
        QTest::newRow("no player") << QByteArray(R"({"buts": 2})") << ""
                                   << "";
        QTest::newRow("player not an object") << QByteArray(R"({"player": "Koné", "team": [1]})") << ""
                                              << "";
    }

    void rankNames()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, name);
        QFETCH(QString, teamName);
        const PlayerRank rank = PlayerRank::fromJson(objectFrom(json));
        QCOMPARE(rank.name, name);
        QCOMPARE(rank.teamName, teamName);
    }

    void selectionFlags_data()
    {
        QTest::addColumn<QByteArray>("isOwner");
        QTest::addColumn<QByteArray>("selection");
        QTest::addColumn<bool>("owner");
        QTest::addColumn<bool>("open");
        QTest::newRow("true, 1") << QByteArray("true") << QByteArray("1") << true << true;
        QTest::newRow("number 1, 2") << QByteArray("1") << QByteArray("2") << false << true;
        QTest::newRow("text 1, text 1") << QByteArray(R"("1")") << QByteArray(R"("1")") << false << true;
        QTest::newRow("text true, 0") << QByteArray(R"("true")") << QByteArray("0") << false << false;
        QTest::newRow("false, text 0") << QByteArray("false") << QByteArray(R"("0")") << false << false;
        QTest::newRow("null, null") << QByteArray("null") << QByteArray("null") << false << false;
    }

    void selectionFlags()
    {
        QFETCH(QByteArray, isOwner);
        QFETCH(QByteArray, selection);
        QFETCH(bool, owner);
        QFETCH(bool, open);
        const TeamSelectionInfo info = TeamSelectionInfo::fromJson(
            objectFrom(R"({"is_owner": )" + isOwner + R"(, "competition": {"selection": )" + selection + "}}"));
        QCOMPARE(info.isOwner, owner);
        QCOMPARE(info.selectionOpen, open);
        const TeamSelectionInfo bare = TeamSelectionInfo::fromJson({});
        QVERIFY(!bare.isOwner && !bare.selectionOpen);
    }

    void selection()
    {
        const TeamSelectionInfo info = TeamSelectionInfo::fromJson(objectFrom(
            R"({"team": {"id": 10, "nom": "ES Plateau", "logo": null, "lieu": "Plateau"},)"
            R"( "responsable": {"nom": " Koné", "prenoms": null, "telephone": 2250700000002, "email": "c@k.test"},)"
            R"( "competition": {"nom": "Coupe", "selection": 1},)"
            R"( "joueurs": [{"id": 8, "nom": "Traoré", "prenoms": "Awa ", "poste": "Gardien", "age": null,)"
            R"( "statut": "1"}, 4, {"id": 9, "prenoms": "Moussa", "age": 19.6}]})"));
        QCOMPARE(info.teamName, "ES Plateau");
        QCOMPARE(info.teamLogo, std::nullopt);
        QCOMPARE(info.teamLieu, std::optional<QString>("Plateau"));
        QCOMPARE(info.responsableName, "Koné");
        QCOMPARE(info.responsableTelephone, std::optional<QString>("2250700000002"));
        QCOMPARE(info.competitionName, "Coupe");
        QCOMPARE(info.joueurs.size(), 2);
        QCOMPARE(info.joueurs.at(0).name, "Traoré Awa");
        QCOMPARE(info.joueurs.at(0).age, std::nullopt);
        QCOMPARE(info.joueurs.at(0).statut, 1);
        QCOMPARE(info.joueurs.at(1).name, "Moussa");
        QCOMPARE(info.joueurs.at(1).age, std::optional<qint64>(19));
        QCOMPARE(info.joueurs.at(1).poste, std::nullopt);
    }

    void participantAge_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<qint64>>("age");
        QTest::newRow("text") << QByteArray(R"({"age": "31"})") << std::optional<qint64>(31);
        QTest::newRow("null") << QByteArray(R"({"age": null})") << std::optional<qint64>();
        QTest::newRow("missing") << QByteArray("{}") << std::optional<qint64>();
        QTest::newRow("letters") << QByteArray(R"({"age": "trente"})") << std::optional<qint64>(0);
    }

    void participantAge()
    {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<qint64>, age);
        QCOMPARE(CompetitionParticipant::fromJson(objectFrom(json)).age, age);
    }

    void scheduleRequest()
    {
        ScheduleParams params;
        params.joursOuvrables = {QStringLiteral("Samedi"), QStringLiteral("Dimanche")};
        params.matin = QStringLiteral("09:30");
        params.midi = QStringLiteral("13:30");
        params.soir = QStringLiteral("16:00");
        params.matchsSemaine = 50;
        params.foisJour = 1;
        params.dateDebut = QStringLiteral("2025-03-01");
        const boost::json::object written = params.toJson();
        QCOMPARE(keysOfInCompetitionOverview(written),
                 QStringList({"jours_ouvrables", "heures_preferables", "matchs_semaine", "fois_jour", "date_debut"}));
        QCOMPARE(json::serializeJson(written),
                 QByteArray(R"({"jours_ouvrables":["Samedi","Dimanche"],)"
                            R"("heures_preferables":{"matin":"09:30","midi":"13:30","soir":"16:00"},)"
                            R"("matchs_semaine":50,"fois_jour":1,"date_debut":"2025-03-01"})"));
    }
};

KELZA_TEST_GUILESS_MAIN(TestCompetitionOverview)
#include "tst_competition_overview.moc"
