/*
 * Checks how activities, their tasks and performance reports are read from JSON, labelled and
 * written back. Small helpers build a record as text and parse it into an object, which fromJson()
 * turns into a model; the tests then look at its fields, its labels or the object toJson()
 * returns. Data-driven tests pair a "_data" slot with the slot of the same name, so column names
 * and types must match the QFETCH lines. The records are built in memory from literals, and the
 * tests run without a GUI.
 */
#include "features/activities/data/models/activity.h"
#include "features/activities/data/models/activity_report.h"
#include "features/activities/data/models/activity_task.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_type_error.h"
#include "support/test_main.h"

#include <QTest>

#include <functional>

using namespace kelza;

namespace {

// as_object() throws when the text holds something other than an object at its top level.
boost::json::object objectFrom(const QByteArray &json)
{
    return json::parseJson(json).as_object();
}

Activity activityFrom(const QByteArray &json)
{
    return Activity::fromJson(objectFrom(json));
}

// The required keys of an activity, then `extra` (members without braces).
QByteArray activity(const QByteArray &extra = {})
{
    // `extra` comes after the required keys, so a key repeated there takes over: activity(R"("id":
    // 12.9)") holds "id" twice and is read with 12.9, not 5.
    QByteArray json = R"({"id": 5, "id_utilisateur": 2, "titre": "Entraînement")";
    if (!extra.isEmpty())
        json += ", " + extra;
    return json + "}";
}

// Builds a report around one raw JSON value: "15" gives `"valeur": 15`, while text needs its own
// quotes. A null QByteArray leaves the key out, which differs from passing "null", where the key
// is present with a JSON null.
ActivityReport reportWithValue(const QByteArray &value)
{
    QByteArray json = R"({"id": 1, "id_utilisateur": 8, "performance": "Vitesse")";
    if (!value.isNull())
        json += R"(, "valeur": )" + value;
    return ActivityReport::fromJson(objectFrom(json + "}"));
}

// Boost.JSON objects iterate in insertion order, so comparing this list checks the order of the
// written keys as well as their presence. Keys are string views, hence the explicit size.
QStringList keysOf(const boost::json::object &object)
{
    QStringList keys;
    for (const boost::json::key_value_pair &entry : object)
        keys << QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size()));
    return keys;
}

using Reader = std::function<void(const boost::json::object &)>;

} // namespace

// Lets QTest store a Reader in a data column and fetch it back. The macro specializes a Qt
// template, so it must stay at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(Reader)

class TestActivityModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusesMalformedRecords_data()
    {
        QTest::addColumn<Reader>("read");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("path");
        // The readers drop the model they build, since these rows are about the exception alone.
        // Sharing one signature lets a single test run three record types.
        const Reader readActivity = [](const boost::json::object &json) { Activity::fromJson(json); };
        const Reader readTask = [](const boost::json::object &json) { ActivityTask::fromJson(json); };
        const Reader readReport = [](const boost::json::object &json) { ActivityReport::fromJson(json); };
        // Numeric text is not converted for an id, unlike a report's "valeur", where "12.5" in
        // quotes is accepted.
        QTest::newRow("activity id as numeric text")
            << readActivity << QByteArray(R"({"id": "12", "id_utilisateur": 2, "titre": "T"})") << "id";
        QTest::newRow("activity without organiser")
            << readActivity << QByteArray(R"({"id": 12, "titre": "T"})") << "id_utilisateur";
        // A required key set to null is refused like a missing one.
        QTest::newRow("activity without title")
            << readActivity << QByteArray(R"({"id": 12, "id_utilisateur": 2, "titre": null})") << "titre";
        QTest::newRow("activity place as number") << readActivity << activity(R"("lieu": 4)") << "lieu";
        QTest::newRow("activity statut as text") << readActivity << activity(R"("statut": "1")") << "statut";
        QTest::newRow("team without name")
            << readActivity << activity(R"("team": {"id": 10, "logo": null})") << "team.nom";
        QTest::newRow("owner as a list") << readActivity << activity(R"("owner": [])") << "owner";
        // List indexes in the path start at 0. The first participant, with nothing but an id, is
        // accepted, so the error falls on the second.
        QTest::newRow("participant not an object")
            << readActivity << activity(R"("participants": [{"id": 1}, 2])") << "participants[1]";
        QTest::newRow("pivot without activity")
            << readActivity << activity(R"("participants": [{"id": 1, "pivot": {"id_utilisateur": 1}}])")
            << "participants[0].pivot.id_activite";
        // Both "id_utilisateur" and "titre" are wrong here; the path shows that the organiser is
        // read first. Reordering the reads in fromJson() would change the reported key.
        QTest::newRow("first faulty key decides")
            << readActivity << QByteArray(R"({"id": 5, "id_utilisateur": "2", "titre": 3})") << "id_utilisateur";
        QTest::newRow("task without wording")
            << readTask << QByteArray(R"({"id": 1, "id_utilisateur": 2, "id_activite": 5})") << "tache";
        // Three values are faulty: both dates and the owner's id. Naming "owner.id" shows that the
        // owner is read ahead of the dates.
        QTest::newRow("task owner read before its dates")
            << readTask
            << QByteArray(R"({"id": 1, "id_utilisateur": 2, "id_activite": 5, "tache": "Ballons",)"
                          R"( "created_at": 1, "updated_at": 2, "owner": {"id": "2"}})")
            << "owner.id";
        // The same dates without the owner: "updated_at" is reported, so it is read before
        // "created_at", although toJson() writes "created_at" first.
        QTest::newRow("task update read before creation")
            << readTask
            << QByteArray(R"({"id": 1, "id_utilisateur": 2, "id_activite": 5, "tache": "Ballons",)"
                          R"( "created_at": 1, "updated_at": 2})")
            << "updated_at";
        QTest::newRow("report without performance")
            << readReport << QByteArray(R"({"id": 1, "id_utilisateur": 8, "valeur": 3})") << "performance";
        // An empty "user" object is not taken for an absent player: its id is still required.
        QTest::newRow("report player without id")
            << readReport << QByteArray(R"({"id": 1, "id_utilisateur": 8, "performance": "V", "user": {}})")
            << "user.id";
    }

    void refusesMalformedRecords()
    {
        QFETCH(Reader, read);
        QFETCH(QByteArray, json);
        QFETCH(QString, path);
        try {
            read(objectFrom(json));
            QFAIL("the record was read");
        } catch (const json::JsonTypeError &error) {
            // The colon makes the whole path count: expecting "id" must not pass on a message
            // about "id_utilisateur". The message itself is printed when the check fails.
            QVERIFY2(QString::fromUtf8(error.what()).startsWith(path + ':'), error.what());
        }
    }

    void activityWithoutParticipants()
    {
        // The repeated "id" replaces the 5 of the helper, and 12.9 is cut to 12 rather than
        // rounded to 13.
        const Activity read = activityFrom(activity(R"("id": 12.9)"));
        QCOMPARE(read.id, 12);
        QCOMPARE(read.statut, 0);
        QCOMPARE(ActivityStatus::label(read.statut), "Activité future");
        // A missing list stays distinct from an empty one: it is nullopt here and written as null,
        // while `[]` below is kept as an empty list and written as an empty array. The counts must
        // cope with nullopt and give 0.
        QCOMPARE(read.participants, std::nullopt);
        QCOMPARE(read.presentCount(), 0);
        QCOMPARE(read.absentCount(), 0);
        QVERIFY(!read.isParticipant(0));
        // 2 is the organiser's id: organising an activity does not make someone a participant.
        QVERIFY(!read.isParticipant(2));
        QVERIFY(read.toJson().at("participants").is_null());

        const Activity empty = activityFrom(activity(R"("participants": [])"));
        QCOMPARE(empty.participants, std::optional<QList<ActivityParticipant>>(QList<ActivityParticipant>()));
        QVERIFY(empty.toJson().at("participants").as_array().empty());
    }

    void attendance()
    {
        // Five participants cover the attendance cases: statut 1, statut 0, no pivot, statut 2,
        // and a pivot without statut. Just the first counts as present, so anything but 1 falls
        // among the absent, giving 1 + 4 = 5.
        const Activity read =
            activityFrom(activity(R"("participants": [)"
                                  R"({"id": 7, "pivot": {"id_activite": 5, "id_utilisateur": 7, "statut": 1}},)"
                                  R"({"id": 8, "pivot": {"id_activite": 5, "id_utilisateur": 8, "statut": 0}},)"
                                  R"({"id": 9},)"
                                  R"({"id": 10, "pivot": {"id_activite": 5, "id_utilisateur": 10, "statut": 2}},)"
                                  R"({"id": 11, "pivot": {"id_activite": 5, "id_utilisateur": 11}}])"));
        QCOMPARE(read.presentCount(), 1);
        QCOMPARE(read.absentCount(), 4);
        // Being a participant depends on the id in the list, not on attendance: 9 has no pivot at
        // all.
        QVERIFY(read.isParticipant(9));
        QVERIFY(!read.isParticipant(2));
        // A pivot without "statut" is read as 0, hence absent.
        QCOMPARE(read.participants->at(4).pivot->statut, 0);
    }

    void names()
    {
        const Activity read = activityFrom(
            activity(R"("owner": {"id": 2}, "participants": [{"id": 7, "nom": "", "prenoms": "Awa"},)"
                     R"( {"id": 8, "nom": "Koné", "prenoms": null}, {"id": 9, "nom": "Koné", "prenoms": "Ibrahim"}])"));
        // The full name puts "prenoms" before "nom" and joins them with a space when both are
        // there. Null, missing and empty parts are skipped without leaving a stray space.
        QCOMPARE(read.owner->fullName(), QString());
        QCOMPARE(read.participants->at(0).fullName(), "Awa");
        QCOMPARE(read.participants->at(1).fullName(), "Koné");
        QCOMPARE(read.participants->at(2).fullName(), "Ibrahim Koné");
    }

    // The same number has a different meaning for an activity and a task: 2 is a cancelled
    // activity but a completed task, and 3 a finished activity but a cancelled task. The two label
    // functions can't be swapped.
    void statusLabels_data()
    {
        QTest::addColumn<qint64>("statut");
        QTest::addColumn<QString>("activity");
        QTest::addColumn<QString>("task");
        QTest::newRow("0") << qint64(0) << "Activité future"
                           << "En attente";
        QTest::newRow("1") << qint64(1) << "Activité en cours"
                           << "Pigée";
        QTest::newRow("2") << qint64(2) << "Activité annulée"
                           << "Effectuée";
        QTest::newRow("3") << qint64(3) << "Activité terminée"
                           << "Annulée";
        // Numbers outside 0 to 3, negative ones included, get the unknown label instead of
        // failing.
        QTest::newRow("7") << qint64(7) << "Inconnue"
                           << "Inconnu";
        QTest::newRow("9") << qint64(9) << "Inconnue"
                           << "Inconnu";
        QTest::newRow("-1") << qint64(-1) << "Inconnue"
                            << "Inconnu";
    }

    void statusLabels()
    {
        QFETCH(qint64, statut);
        // Hides the activity() helper within this test; the name has to match the data column.
        QFETCH(QString, activity);
        QFETCH(QString, task);
        QCOMPARE(ActivityStatus::label(statut), activity);
        QCOMPARE(TaskStatus::label(statut), task);
    }

    // The label shows at most one decimal, drops it for whole numbers, and falls back to a dash
    // when there is no finite number to show.
    void reportValues_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("label");
        QTest::newRow("integer") << QByteArray("15") << "15";
        QTest::newRow("whole real") << QByteArray("15.0") << "15";
        // The sign of a negative zero must not reach the label as "-0".
        QTest::newRow("negative zero") << QByteArray("-0.0") << "0";
        QTest::newRow("rounded up") << QByteArray("15.26") << "15.3";
        QTest::newRow("rounded up again") << QByteArray("7.36") << "7.4";
        QTest::newRow("rounded down") << QByteArray("7.34") << "7.3";
        // 2.25 is exact in binary, so this is a true tie: 2.25 × 10 = 22.5 goes to 23, hence 2.3.
        // Rounding ties to even would give 2.2.
        QTest::newRow("half away from zero") << QByteArray("2.25") << "2.3";
        QTest::newRow("negative half away from zero") << QByteArray("-2.25") << "-2.3";
        QTest::newRow("numeric text") << QByteArray(R"("12.5")") << "12.5";
        // Spaces around the number in a text value are ignored.
        QTest::newRow("integer text") << QByteArray(R"(" 12 ")") << "12";
        // 1e20 is beyond the qint64 range, which ends near 9.22e18, so the digits can't come from
        // a cast to an integer.
        QTest::newRow("huge whole real") << QByteArray("1e20") << "100000000000000000000";
        QTest::newRow("letters") << QByteArray(R"("douze")") << "—";
        QTest::newRow("empty text") << QByteArray(R"("")") << "—";
        QTest::newRow("null") << QByteArray("null") << "—";
        // The null QByteArray makes reportWithValue() leave "valeur" out.
        QTest::newRow("missing") << QByteArray() << "—";
        QTest::newRow("boolean") << QByteArray("true") << "—";
        // 1e400 exceeds the largest double, about 1.8e308, so no finite value is left to show.
        QTest::newRow("infinite real") << QByteArray("1e400") << "—";
        // These words can be parsed as floating-point values, so successful parsing alone isn't
        // enough to accept a text.
        QTest::newRow("infinite text") << QByteArray(R"("Infinity")") << "—";
        QTest::newRow("NaN text") << QByteArray(R"("NaN")") << "—";
    }

    void reportValues()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, label);
        QCOMPARE(reportWithValue(value).valueLabel(), label);
    }

    void reportValueKeepsItsKind()
    {
        // 12 and 12.0 share the label "12" but stay an integer and a real when written back.
        const boost::json::value whole = reportWithValue("12").toJson().at("valeur");
        QVERIFY(whole.is_int64() && whole.get_int64() == 12);
        const boost::json::value real = reportWithValue("12.0").toJson().at("valeur");
        QVERIFY(real.is_double() && real.get_double() == 12.0);
        // Numeric text is turned into a number on reading, so it is written without quotes; the
        // original text is not kept.
        const boost::json::value text = reportWithValue(R"("12.5")").toJson().at("valeur");
        QVERIFY(text.is_double() && text.get_double() == 12.5);
        // An unusable kind of value is read as absent instead of making the whole report fail.
        QVERIFY(reportWithValue("true").toJson().at("valeur").is_null());
        const std::optional<ReportNumber> huge = reportWithValue("1e300").valeur;
        QVERIFY(huge && std::holds_alternative<double>(*huge));
        // 1e300 is written out in full: a 1 followed by 300 digits, with neither exponent nor
        // decimals.
        QCOMPARE(reportWithValue("1e300").valueLabel().size(), 301);
    }

    void roundTrips()
    {
        // The negative id is far outside the 32-bit range, so it would be damaged by a narrower
        // integer. The second participant has nothing but an id, to carry absent fields through
        // the round trip.
        const Activity activityRecord = activityFrom(
            R"({"id": -1700000000000, "id_utilisateur": 2, "id_equipe": 10, "titre": "Entraînement",)"
            R"( "contenu": "Pressing", "date": "2026-03-01", "heure": "17:30:00", "lieu": "Stade", "categorie": "Senior",)"
            R"( "genre": "Masculin", "statut": 3, "owner": {"id": 2, "nom": "Koné", "prenoms": "Ibrahim", "avatar": null},)"
            R"( "team": {"id": 10, "nom": "ES Plateau", "logo": null},)"
            R"( "participants": [{"id": 7, "nom": "Traoré", "prenoms": "Awa", "avatar": "a.png",)"
            R"( "pivot": {"id_activite": 5, "id_utilisateur": 7, "statut": 1}}, {"id": 8}],)"
            R"( "updated_at": "2026-03-01T10:00:00Z"})");
        const boost::json::object writtenActivity = activityRecord.toJson();
        // Comparing models alone would miss a field that both fromJson() and toJson() ignore; the
        // list of keys catches it, and fixes their order too.
        QCOMPARE(keysOf(writtenActivity),
                 QStringList({"id", "id_utilisateur", "id_equipe", "titre", "contenu", "date", "heure", "lieu",
                              "categorie", "genre", "statut", "owner", "team", "participants", "updated_at"}));
        QCOMPARE(keysOf(writtenActivity.at("owner").as_object()), QStringList({"id", "nom", "prenoms", "avatar"}));
        QCOMPARE(keysOf(writtenActivity.at("team").as_object()), QStringList({"id", "nom", "logo"}));
        const boost::json::array &participants = writtenActivity.at("participants").as_array();
        QCOMPARE(keysOf(participants.at(0).as_object()), QStringList({"id", "nom", "prenoms", "avatar", "pivot"}));
        QCOMPARE(keysOf(participants.at(0).as_object().at("pivot").as_object()),
                 QStringList({"id_activite", "id_utilisateur", "statut"}));
        // An absent pivot is written as an explicit null, which must read back as absent for the
        // comparison below to hold.
        QVERIFY(participants.at(1).as_object().at("pivot").is_null());
        QCOMPARE(Activity::fromJson(writtenActivity), activityRecord);

        // "updated_at" precedes "created_at" in this input and "id_equipe" is missing, yet the
        // written keys follow the model's own order and include "id_equipe".
        const ActivityTask task = ActivityTask::fromJson(
            objectFrom(R"({"id": 1, "id_utilisateur": 7, "id_activite": 5, "tache": "Ballons", "statut": 1,)"
                       R"( "owner": {"id": 7, "prenoms": "Awa"}, "updated_at": "b", "created_at": "a"})"));
        const boost::json::object writtenTask = task.toJson();
        QCOMPARE(keysOf(writtenTask),
                 QStringList({"id", "id_utilisateur", "id_activite", "id_equipe", "tache", "statut", "created_at",
                              "owner", "updated_at"}));
        QCOMPARE(ActivityTask::fromJson(writtenTask), task);
        // With the required keys alone, statut defaults to 0 and the absent fields must survive
        // being written and read again.
        const ActivityTask bareTask = ActivityTask::fromJson(
            objectFrom(R"({"id": 1, "id_utilisateur": 7, "id_activite": 5, "tache": "Ballons"})"));
        QCOMPARE(bareTask.statut, 0);
        QCOMPARE(ActivityTask::fromJson(bareTask.toJson()), bareTask);

        const ActivityReport report = ActivityReport::fromJson(
            objectFrom(R"({"id": 1, "id_utilisateur": 8, "performance": "Vitesse", "valeur": 7.36,)"
                       R"( "categorie": "Physique", "type": "km/h", "created_at": "a", "user": {"id": 8}})"));
        const boost::json::object writtenReport = report.toJson();
        QCOMPARE(
            keysOf(writtenReport),
            QStringList({"id", "id_utilisateur", "performance", "valeur", "categorie", "type", "created_at", "user"}));
        QCOMPARE(ActivityReport::fromJson(writtenReport), report);
        // `{}` is a null QByteArray, so this report has no "valeur"; it must still equal itself
        // after a round trip.
        const ActivityReport bareReport = reportWithValue({});
        QCOMPARE(ActivityReport::fromJson(bareReport.toJson()), bareReport);
    }
};

KELZA_TEST_GUILESS_MAIN(TestActivityModels)
#include "tst_activity_models.moc"
