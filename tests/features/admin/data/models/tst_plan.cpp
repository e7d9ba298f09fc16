/*
 * Checks how a Plan is read from JSON and written back. The price is read leniently: numeric text
 * is converted and an unusable value becomes 0.0, whereas the strict cases expect a wrong type or
 * a missing required key to throw JsonTypeError. Price and status cases graft their members onto a
 * minimal valid object; the strict cases spell out whole documents so that required keys can be
 * left out. The last test sends plans through toJson and fromJson and expects equal plans back.
 */
#include "features/admin/data/models/plan.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_type_error.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;

namespace {

// Appends members to an object that is still open after the name, then closes it. A non-empty
// argument must therefore start with a comma; an empty one yields the smallest plan, with just id
// and nom.
Plan planFrom(const QByteArray &members)
{
    return Plan::fromJson(json::parseJson(R"({"id": 3, "nom": "Club")" + members + "}").as_object());
}

} // namespace

class TestPlan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void price_data()
    {
        QTest::addColumn<QByteArray>("prix");
        QTest::addColumn<double>("expected");
        QTest::newRow("whole number") << QByteArray(R"(, "prix": 5000)") << 5000.0;
        QTest::newRow("real number") << QByteArray(R"(, "prix": 5000.0)") << 5000.0;
        QTest::newRow("decimals") << QByteArray(R"(, "prix": 2500.75)") << 2500.75;
        QTest::newRow("text") << QByteArray(R"(, "prix": "5000")") << 5000.0;
        QTest::newRow("text with blanks") << QByteArray(R"(, "prix": " 12.5 ")") << 12.5;
        QTest::newRow("text with exponent") << QByteArray(R"(, "prix": "1e3")") << 1000.0;
        // The text converts as a whole or not at all: "12,5" gives 0.0, not 12.5 or the leading
        // 12.
        QTest::newRow("text with a comma") << QByteArray(R"(, "prix": "12,5")") << 0.0;
        QTest::newRow("junk text") << QByteArray(R"(, "prix": "gratuit")") << 0.0;
        QTest::newRow("text nan") << QByteArray(R"(, "prix": "nan")") << 0.0;
        QTest::newRow("text inf") << QByteArray(R"(, "prix": "inf")") << 0.0;
        // 1e400 exceeds the largest double, about 1.8e308, so the result must be 0.0 rather than
        // infinity, from a number and from text alike.
        QTest::newRow("JSON 1e400") << QByteArray(R"(, "prix": 1e400)") << 0.0;
        QTest::newRow("text 1e400") << QByteArray(R"(, "prix": "1e400")") << 0.0;
        QTest::newRow("flag") << QByteArray(R"(, "prix": true)") << 0.0;
        QTest::newRow("object") << QByteArray(R"(, "prix": {"montant": 5})") << 0.0;
        QTest::newRow("null") << QByteArray(R"(, "prix": null)") << 0.0;
        QTest::newRow("missing") << QByteArray() << 0.0;
    }

    void price()
    {
        QFETCH(QByteArray, prix);
        QFETCH(double, expected);
        QCOMPARE(planFrom(prix).prix, expected);
    }

    void strictFields_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("fails");
        QTest::newRow("minimal") << QByteArray(R"({"id": 3, "nom": "Club"})") << false;
        QTest::newRow("id missing") << QByteArray(R"({"nom": "Club"})") << true;
        QTest::newRow("id as text") << QByteArray(R"({"id": "3", "nom": "Club"})") << true;
        QTest::newRow("name missing") << QByteArray(R"({"id": 3})") << true;
        QTest::newRow("name a number") << QByteArray(R"({"id": 3, "nom": 4})") << true;
        QTest::newRow("description a number") << QByteArray(R"({"id": 3, "nom": "C", "description": 4})") << true;
        QTest::newRow("image a list") << QByteArray(R"({"id": 3, "nom": "C", "image": []})") << true;
        QTest::newRow("status as text") << QByteArray(R"({"id": 3, "nom": "C", "statut": "1"})") << true;
        QTest::newRow("created_at a number") << QByteArray(R"({"id": 3, "nom": "C", "created_at": 5})") << true;
        QTest::newRow("updated_at a flag") << QByteArray(R"({"id": 3, "nom": "C", "updated_at": true})") << true;
    }

    void strictFields()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, fails);
        const boost::json::object object = json::parseJson(json).as_object();
        // Rows that succeed need the name Club, since that is what gets compared.
        if (fails)
            QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, Plan::fromJson(object));
        else
            QCOMPARE(Plan::fromJson(object).nom, QStringLiteral("Club"));
    }

    void status()
    {
        QCOMPARE(planFrom("").statut, 1);
        // Fractions are cut off: 1.9 becomes 1, where rounding would give 2.
        QCOMPARE(planFrom(R"(, "statut": 1.9)").statut, 1);
        QCOMPARE(planFrom(R"(, "statut": 2)").statut, 2);
        QCOMPARE(planFrom(R"(, "statut": null)").statut, 1);
    }

    void writesEveryKeyAndReadsBack()
    {
        const Plan bare = planFrom("");
        // Members the input lacked must come out as null or as their defaults, 0.0 and 1, not
        // vanish from the object.
        QCOMPARE(json::serializeJson(bare.toJson()),
                 json::serializeJson(json::parseJson(R"({"id": 3, "nom": "Club", "prix": 0.0, "description": null,
                     "image": null, "statut": 1, "created_at": null, "updated_at": null})")));
        const Plan whole = planFrom(R"(, "prix": "2500.5", "description": "Pour les clubs", "image": "plans/3.png",
            "statut": 0, "created_at": "2026-01-01", "updated_at": "2026-02-01")");
        QCOMPARE(Plan::fromJson(whole.toJson()), whole);
        QCOMPARE(Plan::fromJson(bare.toJson()), bare);
        // The price came in as the text "2500.5" and must leave as a floating-point number.
        QVERIFY(whole.toJson().at("prix").is_double());
    }
};

KELZA_TEST_GUILESS_MAIN(TestPlan)
#include "tst_plan.moc"
