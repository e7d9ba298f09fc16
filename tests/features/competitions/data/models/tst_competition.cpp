#include "features/competitions/data/models/competition.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_type_error.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;

namespace {

Competition competitionFrom(const QByteArray &json)
{
    return Competition::fromJson(json::parseJson(json).as_object());
}

// The three required keys, then `extra` (members without braces).
QByteArray competition(const QByteArray &extra = {})
{
    QByteArray json = R"({"id": 7, "id_utilisateur": 3, "nom": "Coupe du District")";
    if (!extra.isEmpty())
        json += ", " + extra;
    return json + "}";
}

// A match of the competition with the given status.
QByteArray matchOf(int statut)
{
    return QByteArray(
               R"({"id": 1, "id_utilisateur": 3, "id_equipe_domicile": 10, "id_equipe_exterieur": 20, "statut": )") +
        QByteArray::number(statut) + "}";
}

QStringList keysOf(const boost::json::object &object)
{
    QStringList keys;
    for (const boost::json::key_value_pair &entry : object)
        keys << QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size()));
    return keys;
}

} // namespace

class TestCompetition : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusesMalformedRecords_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("path");
        QTest::newRow("no id") << QByteArray(R"({"id_utilisateur": 3, "nom": "Coupe"})") << "id";
        QTest::newRow("id as text") << QByteArray(R"({"id": "7", "id_utilisateur": 3, "nom": "Coupe"})") << "id";
        QTest::newRow("no owner id") << QByteArray(R"({"id": 7, "nom": "Coupe"})") << "id_utilisateur";
        QTest::newRow("no name") << QByteArray(R"({"id": 7, "id_utilisateur": 3})") << "nom";
        QTest::newRow("name as number") << QByteArray(R"({"id": 7, "id_utilisateur": 3, "nom": 12})") << "nom";
        QTest::newRow("statut as digit text") << competition(R"("statut": "2")") << "statut";
        QTest::newRow("selection as boolean") << competition(R"("selection": true)") << "selection";
        QTest::newRow("count as text") << competition(R"("matches_count": "10")") << "matches_count";
        QTest::newRow("description as number") << competition(R"("description": 5)") << "description";
        QTest::newRow("owner as a list") << competition(R"("owner": [])") << "owner";
        QTest::newRow("owner without id") << competition(R"("owner": {"nom": "Koné"})") << "owner.id";
        QTest::newRow("team not an object") << competition(R"("teams": [{"id": 1}, "x"])") << "teams[1]";
        QTest::newRow("team name as number") << competition(R"("teams": [{"id": 1, "nom": 4}])") << "teams[0].nom";
        QTest::newRow("match lacking its home team")
            << competition(R"("matches": [{"id": 1, "id_utilisateur": 3, "id_equipe_exterieur": 20}])")
            << "matches[0].id_equipe_domicile";
        QTest::newRow("field without id") << competition(R"("fields": [{"nom_terrain": "Stade"}])") << "fields[0].id";
        QTest::newRow("fields not a list") << competition(R"("fields": {"id": 1})") << "fields";
    }

    void refusesMalformedRecords()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, path);
        try {
            competitionFrom(json);
            QFAIL("the record was read");
        } catch (const json::JsonTypeError &error) {
            QVERIFY2(QString::fromUtf8(error.what()).startsWith(path + ':'), error.what());
        }
    }

    void minimalRecord()
    {
        const Competition minimal = competitionFrom(competition());
        QCOMPARE(minimal.statut, 0);
        QCOMPARE(minimal.selection, 0);
        QCOMPARE(minimal.description, std::nullopt);
        QCOMPARE(minimal.owner, std::nullopt);
        QCOMPARE(minimal.teams, std::nullopt);
        QCOMPARE(minimal.matches, std::nullopt);
        QCOMPARE(minimal.fields, std::nullopt);
        QCOMPARE(minimal.lieu(), std::nullopt);
        QCOMPARE(minimal.matchesPlayed(), 0);
        QCOMPARE(minimal.matchesTotal(), 0);
        QCOMPARE(minimal.progress(), 0.0);

        const boost::json::object written = minimal.toJson();
        QCOMPARE(keysOf(written),
                 QStringList({"id", "id_utilisateur", "nom", "description", "categorie", "genre", "date_debut",
                              "heure_debut", "statut", "selection", "saison", "photo", "owner", "teams", "matches",
                              "matches_count", "finished_matches_count", "fields", "updated_at"}));
        QCOMPARE(written.at("statut").as_int64(), 0);
        QCOMPARE(written.at("selection").as_int64(), 0);
        int nulls = 0;
        for (const boost::json::key_value_pair &entry : written)
            nulls += entry.value().is_null() ? 1 : 0;
        QCOMPARE(nulls, 14);
        QCOMPARE(Competition::fromJson(written), minimal);

        const Competition reals = competitionFrom(R"({"id": 7.9, "id_utilisateur": 3, "nom": "C", "statut": 2.5})");
        QCOMPARE(reals.id, 7);
        QCOMPARE(reals.statut, 2);
    }

    void progress_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<qint64>("played");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<double>("progress");
        QTest::newRow("counts only") << QByteArray(R"("matches_count": 10, "finished_matches_count": 4)") << qint64(4)
                                     << qint64(10) << 0.4;
        QTest::newRow("total count only") << QByteArray(R"("matches_count": 8)") << qint64(0) << qint64(8) << 0.0;
        QTest::newRow("an empty list wins over the counts")
            << QByteArray(R"("matches": [], "matches_count": 10, "finished_matches_count": 4)") << qint64(0)
            << qint64(0) << 0.0;
        QTest::newRow("mixed statuses") << QByteArray(R"("matches_count": 99, "matches": [)" + matchOf(3) + "," +
                                                      matchOf(3) + "," + matchOf(1) + "," + matchOf(0) + "," +
                                                      matchOf(2) + "]")
                                        << qint64(2) << qint64(5) << 0.4;
        QTest::newRow("all finished") << QByteArray(R"("matches": [)" + matchOf(3) + "]") << qint64(1) << qint64(1)
                                      << 1.0;
    }

    void progress()
    {
        QFETCH(QByteArray, extra);
        QFETCH(qint64, played);
        QFETCH(qint64, total);
        QFETCH(double, progress);
        const Competition read = competitionFrom(competition(extra));
        QCOMPARE(read.matchesPlayed(), played);
        QCOMPARE(read.matchesTotal(), total);
        QCOMPARE(read.progress(), progress);
    }

    void venueAndOrganiser()
    {
        const Competition read =
            competitionFrom(competition(R"("fields": [{"id": 1, "nom_terrain": "Stade Municipal", "lieu": "Cocody"},)"
                                        R"( {"id": 2, "nom_terrain": "Parc des Sports", "lieu": "Treichville"}],)"
                                        R"( "owner": {"id": 3, "nom": "Koné", "prenoms": ""})"));
        QCOMPARE(read.lieu(), std::optional<QString>("Stade Municipal"));
        QCOMPARE(read.owner->fullName(), "Koné");
        QCOMPARE(competitionFrom(competition(R"("owner": {"id": 3})")).owner->fullName(), QString());
        QCOMPARE(competitionFrom(competition(R"("fields": [{"id": 1, "lieu": "Cocody"}])")).lieu(), std::nullopt);
    }

    void statusLabels_data()
    {
        QTest::addColumn<qint64>("statut");
        QTest::addColumn<QString>("label");
        QTest::newRow("to come") << qint64(0) << "À venir";
        QTest::newRow("in progress") << qint64(1) << "En cours";
        QTest::newRow("cancelled") << qint64(2) << "Annulée";
        QTest::newRow("finished") << qint64(3) << "Terminée";
        QTest::newRow("above") << qint64(4) << "Statut 4";
        QTest::newRow("negative") << qint64(-1) << "Statut -1";
    }

    void statusLabels()
    {
        QFETCH(qint64, statut);
        QFETCH(QString, label);
        QCOMPARE(CompetitionStatus::label(statut), label);
    }

    void fullRecordReadsBack()
    {
        const Competition full = competitionFrom(competition(
            R"("description": "Coupe des seniors", "categorie": "Senior", "genre": "Masculin",)"
            R"( "date_debut": "2026-03-01", "heure_debut": "15:00", "statut": 1, "selection": 1, "saison": "2026-2027",)"
            R"( "photo": "competitions/a.png", "owner": {"id": 3, "nom": "Koné", "prenoms": "Ibrahim", "avatar": null},)"
            R"( "teams": [{"id": 10, "nom": "ES Plateau", "logo": null}],)"
            R"( "matches": [)" +
            matchOf(3) +
            R"(], "matches_count": 1, "finished_matches_count": 1,)"
            R"( "fields": [{"id": 1, "nom_terrain": "Stade", "lieu": null, "photo": "fields/a.png"}],)"
            R"( "updated_at": "2026-03-01T10:00:00Z")"));
        const boost::json::object written = full.toJson();
        QCOMPARE(keysOf(written.at("owner").as_object()), QStringList({"id", "nom", "prenoms", "avatar"}));
        QCOMPARE(keysOf(written.at("teams").as_array().at(0).as_object()), QStringList({"id", "nom", "logo"}));
        QCOMPARE(keysOf(written.at("matches").as_array().at(0).as_object()).size(), 26);
        QCOMPARE(Competition::fromJson(written), full);
    }
};

KELZA_TEST_GUILESS_MAIN(TestCompetition)
#include "tst_competition.moc"
