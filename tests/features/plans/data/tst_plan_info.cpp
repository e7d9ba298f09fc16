/*
 * Checks how a PlanInfo is read from JSON and how its price becomes a label. Both tests are
 * table-driven: a _data slot declares columns and rows, and Qt Test runs the slot of the same name
 * once per row. The reading rows pass through the JSON parser before fromJson, while the label
 * rows set just the price on a default plan. No network or screen is involved.
 */
#include "features/plans/data/plan_info.h"
#include "platform/json/json_codec.h"
#include "support/test_main.h"

#include <QTest>

#include <limits>

using namespace kelza;

namespace {

// U+202F is the narrow no-break space. The expected labels are built with it, so a label grouped
// with an ordinary space fails the comparison.
const QChar kGroup(0x202F);

} // namespace

class TestPlanInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsLeniently_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<double>("prix");
        QTest::addColumn<std::optional<QString>>("description");
        QTest::addColumn<std::optional<QString>>("image");
        // Typed as the column is, since a row value must have exactly the type its column
        // declares; a bare std::nullopt would not match.
        const std::optional<QString> none;
        QTest::newRow("typed values") << QByteArray(R"({"id": 4, "nom": "Club", "prix": 15000.5,
            "description": "Pour les clubs", "image": "plans/a.png", "statut": 1})")
                                      << qint64(4) << "Club" << 15000.5 << std::optional<QString>("Pour les clubs")
                                      << std::optional<QString>("plans/a.png");
        QTest::newRow("texts and reals") << QByteArray(R"({"id": "7", "nom": 12, "prix": "2500"})") << qint64(7) << "12"
                                         << 2500.0 << none << none;
        // A real id is cut, not rounded: 3.9 gives 3, not 4.
        QTest::newRow("a real id") << QByteArray(R"({"id": 3.9, "nom": "A", "prix": 1})") << qint64(3) << "A" << 1.0
                                   << none << none;
        // An empty description or image reads as no value rather than as an empty text, whereas an
        // empty name stays a text.
        QTest::newRow("empties") << QByteArray(R"({"id": "", "nom": "", "prix": "", "description": "",
            "image": ""})") << qint64(0)
                                 << "" << 0.0 << none << none;
        QTest::newRow("nulls") << QByteArray(R"({"id": null, "nom": null, "prix": null, "description": null,
            "image": null})") << qint64(0)
                               << "" << 0.0 << none << none;
        // Text fields take the JSON text of a value of another type, here "[]" and "false";
        // numbers that cannot be read fall back to 0.
        QTest::newRow("junk") << QByteArray(R"({"id": "x", "nom": [], "prix": "gratuit", "description": false})")
                              << qint64(0) << "[]" << 0.0 << std::optional<QString>("false") << none;
        QTest::newRow("nothing") << QByteArray("{}") << qint64(0) << "" << 0.0 << none << none;
    }

    void readsLeniently()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, id);
        QFETCH(QString, nom);
        QFETCH(double, prix);
        QFETCH(std::optional<QString>, description);
        QFETCH(std::optional<QString>, image);
        const PlanInfo plan = PlanInfo::fromJson(json::parseJson(json).as_object());
        QCOMPARE(plan.id, id);
        QCOMPARE(plan.nom, nom);
        QCOMPARE(plan.prix, prix);
        QCOMPARE(plan.description, description);
        QCOMPARE(plan.image, image);
    }

    void priceLabelRoundsAndGroups_data()
    {
        QTest::addColumn<double>("prix");
        QTest::addColumn<QString>("label");
        QTest::newRow("free") << 0.0 << "0 F CFA";
        QTest::newRow("tiny") << 0.4 << "0 F CFA";
        QTest::newRow("half") << 2500.5 << "2" + QString(kGroup) + "501 F CFA";
        // Rounding comes before grouping: 999.5 becomes 1000, which then needs a separator that
        // 999 would not have.
        QTest::newRow("half to a thousand") << 999.5 << "1" + QString(kGroup) + "000 F CFA";
        QTest::newRow("thousands") << 1500.0 << "1" + QString(kGroup) + "500 F CFA";
        QTest::newRow("millions") << 1234567.0 << "1" + QString(kGroup) + "234" + QString(kGroup) + "567 F CFA";
        // 1e21 is beyond the range of a 64-bit integer (about 9.2e18), so this row fails if the
        // label is made through a qint64.
        QTest::newRow("huge") << 1e21 << "1" + (QString(kGroup) + "000").repeated(7) + " F CFA";
    }

    void priceLabelRoundsAndGroups()
    {
        QFETCH(double, prix);
        QFETCH(QString, label);
        PlanInfo plan;
        plan.prix = prix;
        QCOMPARE(priceLabel(plan), label);
    }
};

KELZA_TEST_MAIN(TestPlanInfo)
#include "tst_plan_info.moc"
