#include "match_widgets_fixture.h"

#include "features/matches/presentation/widgets/filter_chips.h"
#include "features/matches/presentation/widgets/person_tile.h"
#include "platform/ui/chip.h"
#include "support/test_main.h"

#include <QLabel>
#include <QTest>

using namespace kelza;

namespace {

using Competition = std::optional<qint64>;

} // namespace

class TestMatchLayoutWidgets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }
    void init() { test::useTheme(false); }

    // A tap on the selected chip reports it again; the selection is the owner's to change.
    void chipsReportEveryTap()
    {
        QList<Competition> reported;
        FilterChips<Competition> chips({{u"Tous"_qs, std::nullopt}, {u"Coupe"_qs, 3}, {u"Ligue & Co"_qs, 4}},
                                       Competition(),
                                       [&reported](const Competition &value) { reported.append(value); });
        chips.show();
        const QList<ui::Chip *> shown = chips.chips();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.at(2)->text(), u"Ligue && Co"_qs);
        QVERIFY(shown.at(0)->isChecked());

        QTest::mouseClick(shown.at(0), Qt::LeftButton);
        QTest::mouseClick(shown.at(0), Qt::LeftButton);
        QTest::mouseClick(shown.at(1), Qt::LeftButton);
        QCOMPARE(reported, (QList<Competition>{std::nullopt, std::nullopt, 3}));
        QVERIFY(shown.at(0)->isChecked());
        QVERIFY(!shown.at(1)->isChecked());

        chips.setSelected(3);
        QVERIFY(!shown.at(0)->isChecked());
        QVERIFY(shown.at(1)->isChecked());
        QTest::mouseClick(shown.at(1), Qt::LeftButton);
        QCOMPARE(reported.last(), Competition(3));
        QVERIFY(shown.at(1)->isChecked());
    }

    void personTileLines()
    {
        auto *trailing = new QLabel(u"N° 9"_qs);
        const PersonTile tile(nullptr, u"Awa <b>Koné</b>"_qs, std::nullopt, u"Attaquante"_qs, trailing);
        QCOMPARE(tile.findChild<QLabel *>(u"name"_qs)->text(), u"Awa <b>Koné</b>"_qs);
        QCOMPARE(tile.findChild<QLabel *>(u"name"_qs)->textFormat(), Qt::PlainText);
        QCOMPARE(tile.findChild<QLabel *>(u"subtitle"_qs)->text(), u"Attaquante"_qs);
        QCOMPARE(trailing->parentWidget(), &tile);

        for (const std::optional<QString> &subtitle : {std::optional<QString>(), std::optional<QString>(QString())}) {
            const PersonTile bare(nullptr, u"Yao"_qs, std::nullopt, subtitle);
            QVERIFY(!bare.findChild<QLabel *>(u"subtitle"_qs));
        }
    }
};

KELZA_TEST_MAIN(TestMatchLayoutWidgets)
#include "tst_match_layout_widgets.moc"
