#include "match_widgets_fixture.h"

#include "features/matches/presentation/widgets/responsive_columns.h"
#include "platform/ui/chip.h"
#include "shared/widgets/filter_chips.h"
#include "shared/widgets/person_tile.h"
#include "support/test_main.h"

#include <QLabel>
#include <QTest>

using namespace kelza;

namespace {

QList<QWidget *> boxes(int count)
{
    QList<QWidget *> widgets;
    for (int index = 0; index < count; ++index) {
        auto *box = new QWidget;
        box->setMinimumHeight(40);
        widgets.append(box);
    }
    return widgets;
}

using Competition = std::optional<qint64>;

} // namespace

class TestMatchLayoutWidgets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }
    void init() { test::useTheme(false); }

    // The columns follow the width the widget is given, here narrower than its window.
    void columnsFromTheirOwnWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("breakpoint") << 900 << 2;
        QTest::newRow("one pixel below") << 899 << 1;
        QTest::newRow("wide") << 1180 << 2;
    }

    void columnsFromTheirOwnWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QWidget window;
        window.resize(1300, 900);
        const QList<QWidget *> children = boxes(3);
        auto *layout = new ResponsiveColumns(children, 16, 2, &window);
        layout->setGeometry(0, 0, width, layout->heightForWidth(width));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(layout->columnCount(), columns);
        if (columns == 2) {
            const int cell = (width - 16) / 2;
            QCOMPARE(children.at(0)->geometry(), QRect(0, 0, cell, 40));
            QCOMPARE(children.at(1)->geometry().left(), cell + 16);
            QCOMPARE(children.at(1)->width(), cell);
            QCOMPARE(children.at(2)->geometry().top(), 40 + 16);
        } else {
            for (qsizetype index = 0; index < children.size(); ++index)
                QCOMPARE(children.at(index)->geometry(), QRect(0, int(index) * (40 + 16), width, 40));
            // Each child followed by the spacing, the last one too.
            QCOMPARE(layout->heightForWidth(width), 3 * (40 + 16));
        }
    }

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
