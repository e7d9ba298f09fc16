/*
 * Checks the records behind the admin lists: owners, users, teams, competitions and venues, and
 * the page that wraps a list of rows. Most input is JSON text, parsed to an object and passed to a
 * record's fromJson; the result is compared either field by field or as the text written again by
 * toJson. Two ways of reading run through the tables: strict members refuse a wrong JSON type with
 * a JsonTypeError, while page counters, progression and coordinates accept numbers as text and
 * turn junk into a default. The last slots cover the map link of a venue and the full names.
 */
#include "features/admin/data/models/admin_models.h"
#include "features/fields/data/models/field.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_type_error.h"
#include "support/test_main.h"

#include <QTest>

#include <functional>

using namespace kelza;

namespace {

// Expects a JSON object at the top of the text. The parsed value is a temporary, so the object is
// handed back by value.
boost::json::object objectOf(const QByteArray &text)
{
    return json::parseJson(text).as_object();
}

// A record's reader and writer, through JSON text.
using Reading = std::function<boost::json::object(const boost::json::object &)>;

// Joins a record's fromJson and toJson into one call. The record type is fixed at compile time and
// hidden behind std::function, so that one test slot can serve several records.
template<typename Record>
Reading readingOf()
{
    return [](const boost::json::object &json) { return Record::fromJson(json).toJson(); };
}

// Turns the kind column of a test row into a reader. Each name not listed, not just "field", ends
// at the venue row, so a new record needs its branch before the last return.
Reading readingNamed(const QString &kind)
{
    if (kind == u"owner")
        return readingOf<AdminOwnerRef>();
    if (kind == u"user")
        return readingOf<AdminUserRow>();
    if (kind == u"team")
        return readingOf<AdminTeamRow>();
    if (kind == u"competition")
        return readingOf<AdminCompetitionRow>();
    return readingOf<AdminFieldRow>();
}

const QByteArray nothing; // the reader must fail

// A competition row with `value` as its progression, a venue row with it as its latitude and
// a page with it as its current page.
boost::json::object withValue(const char *key, const QByteArray &value, const QByteArray &rest)
{
    // The value is put in as raw JSON, so a text value must bring its own quotes, and the rest
    // must begin with its own comma. For the key latitude and the value 12 this gives {"latitude":
    // 12, "id": 1, "nom_terrain": "S"} when the rest holds the other two members.
    return objectOf("{\"" + QByteArray(key) + "\": " + value + rest + "}");
}

} // namespace

class TestAdminModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the input and the exact record expected back, or the empty marker when
    // reading must fail. Blanks in the expected text do not matter, as it is parsed first, but the
    // order of its keys does.
    void rowsAreReadStrictlyAndWrittenWhole_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("written");

        // The telephone member is not part of this record, so it is ignored on reading and absent
        // from the written text.
        QTest::newRow("owner whole") << "owner" << QByteArray(R"({"id": 3, "nom": "Koné", "prenoms": "Awa",
            "avatar": "avatars/3.png", "telephone": "0700"})")
                                     << QByteArray(R"({"id":3,"nom":"Koné","prenoms":"Awa","avatar":"avatars/3.png"})");
        // An id given as a real is cut to its whole part, here 3.9 to 3. Missing texts are written
        // as null rather than left out.
        QTest::newRow("owner id only") << "owner" << QByteArray(R"({"id": 3.9})")
                                       << QByteArray(R"({"id":3,"nom":null,"prenoms":null,"avatar":null})");
        QTest::newRow("owner id as text") << "owner" << QByteArray(R"({"id": "3"})") << nothing;
        QTest::newRow("owner id missing") << "owner" << QByteArray(R"({"nom": "Koné"})") << nothing;
        QTest::newRow("owner name a number") << "owner" << QByteArray(R"({"id": 3, "nom": 12})") << nothing;

        // Shared by the next two rows, because a null member must give the same record as a
        // missing one.
        const QByteArray userDefaults = R"({"id":5,"nom":null,"prenoms":null,"email":null,"telephone":null,)"
                                        R"("avatar":null,"genre":null,"statut":1,"is_blocked":false,"is_admin":false,)"
                                        R"("poste":null,"categorie":null,"equipe":null,"id_equipe":null,"age":null,)"
                                        R"("date_inscription":null})";
        QTest::newRow("user defaults") << "user" << QByteArray(R"({"id": 5})") << userDefaults;
        QTest::newRow("user nulls are defaults") << "user" << QByteArray(R"({"id": 5, "statut": null,
            "is_blocked": null, "is_admin": null, "age": null, "nom": null})")
                                                 << userDefaults;
        // The statut 3.7 is cut to 3; the other values must come back unchanged.
        QTest::newRow("user whole") << "user" << QByteArray(R"({"id": 5, "nom": "Koné", "prenoms": "Awa",
            "email": "awa@kelza.test", "telephone": "+2250700", "avatar": "a.png", "genre": "Féminin", "statut": 3.7,
            "is_blocked": true, "is_admin": true, "poste": "Gardien", "categorie": "Senior", "equipe": "ES Plateau",
            "id_equipe": 4, "age": 24, "date_inscription": "2026-01-02"})")
                                    << QByteArray(R"({"id":5,"nom":"Koné","prenoms":"Awa","email":"awa@kelza.test",)"
                                                  R"("telephone":"+2250700","avatar":"a.png","genre":"Féminin",)"
                                                  R"("statut":3,"is_blocked":true,"is_admin":true,"poste":"Gardien",)"
                                                  R"("categorie":"Senior","equipe":"ES Plateau","id_equipe":4,)"
                                                  R"("age":24,"date_inscription":"2026-01-02"})");
        // The flags take only JSON booleans, or null for false. Neither 1 and 0 nor the text
        // "true" is converted.
        QTest::newRow("user blocked as 1") << "user" << QByteArray(R"({"id": 5, "is_blocked": 1})") << nothing;
        QTest::newRow("user admin as 0") << "user" << QByteArray(R"({"id": 5, "is_admin": 0})") << nothing;
        QTest::newRow("user admin as text") << "user" << QByteArray(R"({"id": 5, "is_admin": "true"})") << nothing;
        QTest::newRow("user statut as text") << "user" << QByteArray(R"({"id": 5, "statut": "3"})") << nothing;
        QTest::newRow("user age as text") << "user" << QByteArray(R"({"id": 5, "age": "24"})") << nothing;
        QTest::newRow("user email a number") << "user" << QByteArray(R"({"id": 5, "email": 7})") << nothing;
        // The rule that null means the default stops at the id: it has no default, so null is
        // refused just like a missing id.
        QTest::newRow("user id null") << "user" << QByteArray(R"({"id": null})") << nothing;
        QTest::newRow("user id as text") << "user" << QByteArray(R"({"id": "12"})") << nothing;

        // The id and the name suffice for a team. The statut then starts at 1, the member count at
        // 0, and the owner is null.
        QTest::newRow("team defaults") << "team" << QByteArray(R"({"id": 2, "nom": "Lions"})")
                                       << QByteArray(R"({"id":2,"nom":"Lions","lieu":null,"logo":null,"statut":1,)"
                                                     R"("members_count":0,"owner":null})");
        // The real 18.0 is accepted as a count and written as 18. The nested owner goes through
        // its own record, which adds the null names and avatar.
        QTest::newRow("team whole") << "team" << QByteArray(R"({"id": 2, "nom": "Lions", "lieu": "Cocody",
            "logo": "l.png", "statut": 2, "members_count": 18.0, "owner": {"id": 9, "nom": "Bamba"}})")
                                    << QByteArray(R"({"id":2,"nom":"Lions","lieu":"Cocody","logo":"l.png",)"
                                                  R"("statut":2,"members_count":18,)"
                                                  R"("owner":{"id":9,"nom":"Bamba","prenoms":null,"avatar":null}})");
        QTest::newRow("team name missing") << "team" << QByteArray(R"({"id": 2})") << nothing;
        QTest::newRow("team name null") << "team" << QByteArray(R"({"id": 2, "nom": null})") << nothing;
        QTest::newRow("team count as text")
            << "team" << QByteArray(R"({"id": 2, "nom": "L", "members_count": "3"})") << nothing;
        QTest::newRow("team owner a list") << "team" << QByteArray(R"({"id": 2, "nom": "L", "owner": []})") << nothing;
        // A nested owner is held to the same rule as one read alone: without an id it is refused,
        // and the whole team with it. It is not quietly turned into no owner.
        QTest::newRow("team owner without id")
            << "team" << QByteArray(R"({"id": 2, "nom": "L", "owner": {"nom": "B"}})") << nothing;

        // A competition without a statut gets 0, unlike users, teams and venues, whose default is
        // 1.
        QTest::newRow("competition defaults")
            << "competition" << QByteArray(R"({"id": 4, "nom": "Coupe"})")
            << QByteArray(R"({"id":4,"nom":"Coupe","description":null,"categorie":null,"genre":null,)"
                          R"("saison":null,"date_debut":null,"heure_debut":null,"statut":0,"photo":null,)"
                          R"("progression":0.0,"nom_terrain":null,"matches_count":0,"matches_finished_count":0,)"
                          R"("owner":null})");
        // The progression is a lenient member: the text "62.5" is read and written back as a
        // number.
        QTest::newRow("competition whole")
            << "competition" << QByteArray(R"({"id": 4, "nom": "Coupe", "description": "D", "categorie": "Senior",
                "genre": "Masculin", "saison": "2026", "date_debut": "2026-03-01", "heure_debut": "15:00",
                "statut": 1, "photo": "c.png", "progression": "62.5", "nom_terrain": "Stade", "matches_count": 8,
                "matches_finished_count": 5, "owner": {"id": 1, "prenoms": "Aya"}})")
            << QByteArray(R"({"id":4,"nom":"Coupe","description":"D","categorie":"Senior","genre":"Masculin",)"
                          R"("saison":"2026","date_debut":"2026-03-01","heure_debut":"15:00","statut":1,)"
                          R"("photo":"c.png","progression":62.5,"nom_terrain":"Stade","matches_count":8,)"
                          R"("matches_finished_count":5,"owner":{"id":1,"nom":null,"prenoms":"Aya","avatar":null}})");
        // Even an object in the place of the progression does not fail the row; it reads as 0.0.
        // The season and the match count in the rows below are strict and do fail.
        QTest::newRow("competition progression junk is 0")
            << "competition" << QByteArray(R"({"id": 4, "nom": "C", "progression": {"a": 1}})")
            << QByteArray(R"({"id":4,"nom":"C","description":null,"categorie":null,"genre":null,)"
                          R"("saison":null,"date_debut":null,"heure_debut":null,"statut":0,"photo":null,)"
                          R"("progression":0.0,"nom_terrain":null,"matches_count":0,"matches_finished_count":0,)"
                          R"("owner":null})");
        QTest::newRow("competition season a number")
            << "competition" << QByteArray(R"({"id": 4, "nom": "C", "saison": 2026})") << nothing;
        QTest::newRow("competition matches as text")
            << "competition" << QByteArray(R"({"id": 4, "nom": "C", "matches_count": "8"})") << nothing;

        QTest::newRow("venue defaults") << "field" << QByteArray(R"({"id": 6, "nom_terrain": "Stade"})")
                                        << QByteArray(R"({"id":6,"nom_terrain":"Stade","lieu":null,"latitude":null,)"
                                                      R"("longitude":null,"photo":null,"statut":1,"owner":null})");
        // Coordinates are held as reals, so the text "5.3" becomes a number and the whole number
        // -4 is written as -4.0.
        QTest::newRow("venue whole") << "field" << QByteArray(R"({"id": 6, "nom_terrain": "Stade", "lieu": "Plateau",
            "latitude": "5.3", "longitude": -4, "photo": "p.png", "statut": 3, "owner": null})")
                                     << QByteArray(R"({"id":6,"nom_terrain":"Stade","lieu":"Plateau","latitude":5.3,)"
                                                   R"("longitude":-4.0,"photo":"p.png","statut":3,"owner":null})");
        // A coordinate that cannot be read becomes null and not 0, since 0 is itself a valid
        // latitude and longitude.
        QTest::newRow("venue comma latitude is none")
            << "field" << QByteArray(R"({"id": 6, "nom_terrain": "S", "latitude": "12,37", "longitude": true})")
            << QByteArray(R"({"id":6,"nom_terrain":"S","lieu":null,"latitude":null,)"
                          R"("longitude":null,"photo":null,"statut":1,"owner":null})");
        // The name of a venue is looked up under nom_terrain; a nom member does not take its
        // place.
        QTest::newRow("venue name missing") << "field" << QByteArray(R"({"id": 6, "nom": "S"})") << nothing;
        QTest::newRow("venue statut as text")
            << "field" << QByteArray(R"({"id": 6, "nom_terrain": "S", "statut": "1"})") << nothing;
    }

    void rowsAreReadStrictlyAndWrittenWhole()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, written);
        const Reading reading = readingNamed(kind);
        // An empty expected text marks a row that must be refused. Returning here keeps the checks
        // below from parsing that empty text.
        if (written.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, reading(objectOf(input)));
            return;
        }
        const boost::json::object first = reading(objectOf(input));
        // Both sides pass through the same serialiser, so a difference means another value,
        // another key or another order of keys.
        QCOMPARE(json::serializeJson(first), json::serializeJson(objectOf(written)));
        // Written then read gives the same record.
        QCOMPARE(json::serializeJson(reading(first)), json::serializeJson(first));
    }

    void pages_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("rows"); // -1: the page fails
        QTest::addColumn<QList<qint64>>("counters"); // current, last, total, per page

        const QByteArray two = R"("data": [{"id": 1, "nom": "A"}, {"id": 2, "nom": "B"}])";
        // Without rows the page still counts itself as page 1 of 1, while the total and the page
        // size are the number of rows, 0.
        QTest::newRow("no data") << QByteArray("{}") << 0 << QList<qint64>{1, 1, 0, 0};
        QTest::newRow("data null") << QByteArray(R"({"data": null})") << 0 << QList<qint64>{1, 1, 0, 0};
        // Missing counters are filled from the page itself: two rows give a total of 2 and a page
        // size of 2. Null counters in the next row mean the same.
        QTest::newRow("counters missing are the rows") << QByteArray("{" + two + "}") << 2 << QList<qint64>{1, 1, 2, 2};
        QTest::newRow("counters null") << QByteArray("{" + two + R"(, "current_page": null, "last_page": null,
            "total": null, "per_page": null})")
                                       << 2 << QList<qint64>{1, 1, 2, 2};
        QTest::newRow("counters as numbers") << QByteArray("{" + two + R"(, "current_page": 2, "last_page": 5,
            "total": 62, "per_page": 15})") << 2
                                             << QList<qint64>{2, 5, 62, 15};
        // Text is read with the blanks around it dropped and then cut to a whole number: " 4 "
        // gives 4, "40.9" gives 40 and "1e1" gives 10.
        QTest::newRow("counters as text") << QByteArray("{" + two + R"(, "current_page": "3", "last_page": " 4 ",
            "total": "40.9", "per_page": "1e1"})")
                                          << 2 << QList<qint64>{3, 4, 40, 10};
        // Cutting goes towards zero, so -1.5 gives -1 and not -2.
        QTest::newRow("counters as reals") << QByteArray("{" + two + R"(, "current_page": 2.0, "last_page": 4.5,
            "total": 40.9, "per_page": -1.5})")
                                           << 2 << QList<qint64>{2, 4, 40, -1};
        // A counter that is present but unreadable gives 0. Only a missing or null one takes the
        // default, which here would have been 1, 1, 2, 2.
        QTest::newRow("counters as flags") << QByteArray("{" + two + R"(, "current_page": true, "last_page": false,
            "total": true, "per_page": true})")
                                           << 2 << QList<qint64>{0, 0, 0, 0};
        // The lenience ends with the counters: data must be a list, or be missing or null.
        QTest::newRow("data an object") << QByteArray(R"({"data": {"id": 1, "nom": "A"}})") << -1 << QList<qint64>();
        QTest::newRow("data a text") << QByteArray(R"({"data": "[]"})") << -1 << QList<qint64>();
        QTest::newRow("a row not an object")
            << QByteArray(R"({"data": [{"id": 1, "nom": "A"}, 7]})") << -1 << QList<qint64>();
        // The first row is good, yet the whole page is refused; a page is not returned with part
        // of its rows.
        QTest::newRow("a row with its id as text")
            << QByteArray(R"({"data": [{"id": 1, "nom": "A"}, {"id": "12", "nom": "B"}]})") << -1 << QList<qint64>();
    }

    void pages()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, rows);
        QFETCH(QList<qint64>, counters);
        const boost::json::object json = objectOf(input);
        // A negative row count marks a page that must be refused, so no counters are compared for
        // it.
        if (rows < 0) {
            QVERIFY_THROWS_EXCEPTION(json::JsonTypeError,
                                     PagedResult<AdminTeamRow>::fromJson(json, AdminTeamRow::fromJson));
            return;
        }
        // The page does not know its row type's reader by itself; it is given the function to
        // apply to each element of data. Errors thrown by that function pass through the page to
        // the caller.
        const auto page = PagedResult<AdminTeamRow>::fromJson(json, AdminTeamRow::fromJson);
        QCOMPARE(page.data.size(), rows);
        // The extra parentheses keep the commas inside the braces from being taken as separate
        // arguments of the macro.
        QCOMPARE((QList<qint64>{page.currentPage, page.lastPage, page.total, page.perPage}), counters);
        // The second row must be B, so the rows keep the order of the input.
        if (rows == 2)
            QCOMPARE(page.data.at(1).nom, QStringLiteral("B"));
    }

    // Feeds one raw JSON value to three lenient readers: a page counter, a progression and a
    // latitude. They must agree on what is a number, and differ in the result for junk: 0 for the
    // first two and no value for the latitude.
    void lenientReaders_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<qint64>("whole"); // the page counter
        QTest::addColumn<double>("real"); // the progression
        QTest::addColumn<bool>("hasReal"); // the latitude is a real
        // Compared only when a latitude is expected; the 0.0 in the other rows just fills the
        // column.
        QTest::addColumn<double>("coordinate");

        QTest::newRow("integer") << QByteArray("12") << qint64(12) << 12.0 << true << 12.0;
        QTest::newRow("real") << QByteArray("12.7") << qint64(12) << 12.7 << true << 12.7;
        QTest::newRow("negative real") << QByteArray("-12.7") << qint64(-12) << -12.7 << true << -12.7;
        QTest::newRow("whole text") << QByteArray(R"("12")") << qint64(12) << 12.0 << true << 12.0;
        QTest::newRow("real text") << QByteArray(R"("12.7")") << qint64(12) << 12.7 << true << 12.7;
        QTest::newRow("exponent text") << QByteArray(R"("1e3")") << qint64(1000) << 1000.0 << true << 1000.0;
        QTest::newRow("blanks around") << QByteArray(R"(" 5.3 ")") << qint64(5) << 5.3 << true << 5.3;
        // A decimal comma makes the whole text unreadable. The part before it is not used, so the
        // counter is 0 and not 12.
        QTest::newRow("comma") << QByteArray(R"("12,37")") << qint64(0) << 0.0 << false << 0.0;
        QTest::newRow("junk") << QByteArray(R"("abc")") << qint64(0) << 0.0 << false << 0.0;
        QTest::newRow("empty text") << QByteArray(R"("")") << qint64(0) << 0.0 << false << 0.0;
        QTest::newRow("flag") << QByteArray("true") << qint64(0) << 0.0 << false << 0.0;
        QTest::newRow("list") << QByteArray("[1]") << qint64(0) << 0.0 << false << 0.0;
        // Number parsers commonly accept these words. Here a value has to be finite, so they count
        // as junk.
        QTest::newRow("text nan") << QByteArray(R"("nan")") << qint64(0) << 0.0 << false << 0.0;
        QTest::newRow("text inf") << QByteArray(R"("inf")") << qint64(0) << 0.0 << false << 0.0;
        QTest::newRow("text Infinity") << QByteArray(R"("-Infinity")") << qint64(0) << 0.0 << false << 0.0;
        // Lies beyond the largest double, about 1.8e308, so it has no finite value and is treated
        // like junk, whether given as a number or as text.
        QTest::newRow("JSON 1e400") << QByteArray("1e400") << qint64(0) << 0.0 << false << 0.0;
        QTest::newRow("text 1e400") << QByteArray(R"("1e400")") << qint64(0) << 0.0 << false << 0.0;
        // Finite as a real but far outside 64 bits. The counter becomes 0 instead of being clamped
        // or converted out of range, while the other two keep the value.
        QTest::newRow("huge real") << QByteArray("1e300") << qint64(0) << 1e300 << true << 1e300;
        QTest::newRow("25 digits text") << QByteArray(R"("1234567890123456789012345")") << qint64(0)
                                        << 1.2345678901234568e24 << true << 1.2345678901234568e24;
        // This is 2^64 - 1, which fits an unsigned but not a signed 64-bit integer. The counter
        // gives 0 rather than wrapping round to -1; as a double the value is rounded to 2^64.
        QTest::newRow("beyond 64 bits") << QByteArray("18446744073709551615") << qint64(0) << 18446744073709551615.0
                                        << true << 18446744073709551615.0;
        // This is 2^63 - 1 and must arrive exact. A counter read by way of a double would be
        // rounded up to 2^63, which no longer fits.
        QTest::newRow("largest integer") << QByteArray("9223372036854775807") << qint64(9223372036854775807)
                                         << 9223372036854775807.0 << true << 9223372036854775807.0;
    }

    void lenientReaders()
    {
        QFETCH(QByteArray, value);
        QFETCH(qint64, whole);
        QFETCH(double, real);
        QFETCH(bool, hasReal);
        QFETCH(double, coordinate);
        // A page can be read from the counter alone, as its data may be missing. The competition
        // and the venue need their id and name beside the value under test.
        const auto page =
            PagedResult<AdminTeamRow>::fromJson(withValue("current_page", value, ""), AdminTeamRow::fromJson);
        QCOMPARE(page.currentPage, whole);
        const auto competition =
            AdminCompetitionRow::fromJson(withValue("progression", value, R"(, "id": 1, "nom": "C")"));
        // QCOMPARE allows doubles a small relative difference, which suits the very large values,
        // but an expected 0.0 is met only by zero itself.
        QCOMPARE(competition.progression, real);
        const auto venue = AdminFieldRow::fromJson(withValue("latitude", value, R"(, "id": 1, "nom_terrain": "S")"));
        QCOMPARE(venue.latitude.has_value(), hasReal);
        // An empty optional must not be dereferenced. The comparison above leaves the slot on a
        // mismatch, so at this point the flag tells whether there is a value.
        if (hasReal)
            QCOMPARE(*venue.latitude, coordinate);
    }

    // Null counts as nothing given: the progression falls back to 0.0, and the latitude stays
    // without a value.
    void lenientReadersOfNothing()
    {
        const auto competition =
            AdminCompetitionRow::fromJson(objectOf(R"({"id": 1, "nom": "C", "progression": null})"));
        QCOMPARE(competition.progression, 0.0);
        const auto venue = AdminFieldRow::fromJson(objectOf(R"({"id": 1, "nom_terrain": "S", "latitude": null})"));
        QVERIFY(!venue.latitude);
    }

    // The search text of the link is chosen in this order: both coordinates, then the place, then
    // the name of the venue. The expected queries are in encoded form.
    void mapsUrl_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QByteArray>("query");
        QTest::newRow("both coordinates")
            << QByteArray(R"("latitude": 12.37, "longitude": -1.52, "lieu": "Plateau")") << QByteArray("q=12.37,-1.52");
        // A whole coordinate is written with one decimal, so 5 and -4 give 5.0,-4.0.
        QTest::newRow("whole coordinates keep .0")
            << QByteArray(R"("latitude": 5, "longitude": -4)") << QByteArray("q=5.0,-4.0");
        QTest::newRow("coordinates as text")
            << QByteArray(R"("latitude": "5.3167", "longitude": "-4.0")") << QByteArray("q=5.3167,-4.0");
        // One coordinate alone is of no use, so the place is taken. Its é is encoded as the two
        // UTF-8 bytes C3 A9 and its blanks as %20, not as a plus sign.
        QTest::newRow("latitude only") << QByteArray(R"("latitude": 5.3, "lieu": "Angré 8e tranche")")
                                       << QByteArray("q=Angr%C3%A9%208e%20tranche");
        // The comma makes the latitude unreadable, which leaves only a longitude, and so the place
        // is used.
        QTest::newRow("comma latitude falls back")
            << QByteArray(R"("latitude": "12,37", "longitude": 3, "lieu": "Ouaga")") << QByteArray("q=Ouaga");
        // An empty place is passed over like a missing one, so the link never searches for an
        // empty text here.
        QTest::newRow("empty place, the name") << QByteArray(R"("lieu": "")") << QByteArray("q=Stade%20du%20Plateau");
        QTest::newRow("nothing, the name") << QByteArray() << QByteArray("q=Stade%20du%20Plateau");
        // The slash, the ampersand, the question mark and the blanks are escaped; the apostrophe,
        // parentheses, star, exclamation mark and tilde stay as they are. A bare ampersand would
        // end the q value and start another query item.
        QTest::newRow("reserved characters") << QByteArray("\"lieu\": \"Rue d'Or (1)/2 & 3?*!~\"")
                                             << QByteArray("q=Rue%20d'Or%20(1)%2F2%20%26%203%3F*!~");
    }

    void mapsUrl()
    {
        QFETCH(QByteArray, extra);
        QFETCH(QByteArray, query);
        const QByteArray text =
            R"({"id": 1, "nom_terrain": "Stade du Plateau")" + (extra.isEmpty() ? "" : ", " + extra) + "}";
        const AdminFieldRow venue = AdminFieldRow::fromJson(objectOf(text));
        const QUrl url = venue.mapsUrl();
        QVERIFY(url.isValid());
        // The encoded form is asked for because the default form of a QUrl query may show escapes
        // decoded, which would hide what is really sent.
        QCOMPARE(url.query(QUrl::FullyEncoded).toUtf8(), query);
        // The venues' own link, by the same rule and to the same address.
        Field field;
        // Only the four values the link depends on are copied from the row just read. Comparing
        // whole URLs then also covers the host and path, which the query check above leaves out.
        field.nomTerrain = venue.nomTerrain;
        field.lieu = venue.lieu;
        field.latitude = venue.latitude;
        field.longitude = venue.longitude;
        QCOMPARE(url, field.mapsUrl());
    }

    // Missing, null and empty names are all left out, and the blank between the two appears only
    // when both have text.
    void namesPutTheFamilyNameFirst_data()
    {
        QTest::addColumn<QByteArray>("names");
        QTest::addColumn<QString>("full");
        QTest::newRow("both") << QByteArray(R"("nom": "Koné", "prenoms": "Awa Marie")") << "Koné Awa Marie";
        QTest::newRow("family name only") << QByteArray(R"("nom": "Koné")") << "Koné";
        QTest::newRow("given names null") << QByteArray(R"("nom": "Koné", "prenoms": null)") << "Koné";
        QTest::newRow("empty family name") << QByteArray(R"("nom": "", "prenoms": "Awa")") << "Awa";
        QTest::newRow("neither") << QByteArray() << "";
        QTest::newRow("both empty") << QByteArray(R"("nom": "", "prenoms": "")") << "";
    }

    void namesPutTheFamilyNameFirst()
    {
        QFETCH(QByteArray, names);
        QFETCH(QString, full);
        // The same object serves both records below because the id is the one member each of them
        // requires.
        const boost::json::object json = objectOf(R"({"id": 1)" + (names.isEmpty() ? "" : ", " + names) + "}");
        QCOMPARE(AdminOwnerRef::fromJson(json).fullName(), full);
        // Owners and users must build their full names by the same rule, so a change to one has to
        // be made in the other.
        QCOMPARE(AdminUserRow::fromJson(json).fullName(), full);
    }
};

KELZA_TEST_GUILESS_MAIN(TestAdminModels)
#include "tst_admin_models.moc"
