/*
 * Checks the filter chips and the person tile, both by their state and by the pixels they paint.
 * The chip tests send real mouse clicks and follow the values handed to a callback, then grab
 * single chips as images and compare sampled pixels with the colours expected in each theme. The
 * tile test looks up labels by object name. The theme is light at the start of each test unless
 * the test sets another.
 */
#include "match_widgets_fixture.h"

#include "platform/ui/chip.h"
#include "shared/widgets/filter_chips.h"
#include "shared/widgets/person_tile.h"
#include "support/test_main.h"

#include <QLabel>
#include <QTest>

using namespace kelza;

namespace {

using Competition = std::optional<qint64>;

// Compares channel by channel, up to 24 either way, and ignores alpha. Filter green (22, 163, 74)
// and navy (11, 37, 64) differ by 126 in their green channel, so they can't be taken for each
// other.
bool nearColour(const QColor &shown, const QColor &expected)
{
    return qAbs(shown.red() - expected.red()) <= 24 && qAbs(shown.green() - expected.green()) <= 24 &&
        qAbs(shown.blue() - expected.blue()) <= 24;
}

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
        // The callback holds this list by reference, so it is declared before the chips and
        // outlives them.
        QList<Competition> reported;
        FilterChips<Competition> chips({{u"Tous"_qs, std::nullopt}, {u"Coupe"_qs, 3}, {u"Ligue & Co"_qs, 4}},
                                       Competition(),
                                       [&reported](const Competition &value) { reported.append(value); });
        chips.show();
        const QList<ui::Chip *> shown = chips.chips();
        QCOMPARE(shown.size(), 3);
        // In a Qt button's text a single ampersand marks a shortcut key, so the chip doubles it to
        // show one.
        QCOMPARE(shown.at(2)->text(), u"Ligue && Co"_qs);
        QVERIFY(shown.at(0)->isChecked());

        QTest::mouseClick(shown.at(0), Qt::LeftButton);
        QTest::mouseClick(shown.at(0), Qt::LeftButton);
        QTest::mouseClick(shown.at(1), Qt::LeftButton);
        // Two taps on the first chip report the empty value twice and the tap on the second
        // reports 3, yet the first stays checked: a click alone must not move the selection. The
        // extra parentheses keep the commas in the braces from splitting the macro's arguments.
        QCOMPARE(reported, (QList<Competition>{std::nullopt, std::nullopt, 3}));
        QVERIFY(shown.at(0)->isChecked());
        QVERIFY(!shown.at(1)->isChecked());

        // Only this call moves the check mark, and it takes the chip's value, not its index: 3
        // selects the chip at index 1.
        chips.setSelected(3);
        QVERIFY(!shown.at(0)->isChecked());
        QVERIFY(shown.at(1)->isChecked());
        QTest::mouseClick(shown.at(1), Qt::LeftButton);
        QCOMPARE(reported.last(), Competition(3));
        QVERIFY(shown.at(1)->isChecked());
    }

    // A filter's selected chip is green, a tab row's navy (white in the dark theme); the others
    // are white (the cards' navy in the dark theme) with a grey edge.
    void chipLooks_data()
    {
        QTest::addColumn<bool>("dark");
        // The look travels as an int and is cast back to ChipLook in the test.
        QTest::addColumn<int>("look");
        QTest::addColumn<QColor>("selected");
        QTest::addColumn<QColor>("other");
        QTest::addColumn<QColor>("edge");
        const QColor white(Qt::white);
        const QColor navy(0x0B, 0x25, 0x40);
        const QColor green(0x16, 0xA3, 0x4A);
        QTest::newRow("filter, light") << false << int(ChipLook::filter) << green << white << QColor(0xE7, 0xEA, 0xEE);
        QTest::newRow("tabs, light") << false << int(ChipLook::tabs) << navy << white << QColor(0xE7, 0xEA, 0xEE);
        QTest::newRow("filter, dark") << true << int(ChipLook::filter) << green << navy << QColor(0x5A, 0x6F, 0x88);
        QTest::newRow("tabs, dark") << true << int(ChipLook::tabs) << white << navy << QColor(0x5A, 0x6F, 0x88);
    }

    void chipLooks()
    {
        QFETCH(bool, dark);
        QFETCH(int, look);
        QFETCH(QColor, selected);
        QFETCH(QColor, other);
        QFETCH(QColor, edge);
        test::useTheme(dark);
        // The frame's layout takes ownership of the bar, which is deleted with the frame at the
        // end of the test. Index 0 is selected, so the first chip shows the selected colour and
        // the second the other one.
        auto *chips = new FilterChipBar({u"Statistiques"_qs, u"Évènements"_qs}, 0, ChipLook(look));
        test::PageFrame frame(chips, 600);
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        test::saveShot(frame, look == int(ChipLook::tabs) ? u"chip-tabs"_qs : u"chip-filter"_qs, dark);
        const QImage first = chips->chips().at(0)->grab().toImage();
        const QImage second = chips->chips().at(1)->grab().toImage();
        // A grabbed image is measured in device pixels, so logical offsets are multiplied by this
        // ratio: 4 pixels down is row 8 at a ratio of 2. The middle column comes from the image's
        // own width and needs no scaling.
        const qreal ratio = first.devicePixelRatio();
        const int middle = int(first.width() / 2);
        QVERIFY2(nearColour(first.pixelColor(middle, int(4 * ratio)), selected),
                 qPrintable(first.pixelColor(middle, int(4 * ratio)).name()));
        QVERIFY2(nearColour(second.pixelColor(int(second.width() / 2), int(4 * ratio)), other),
                 qPrintable(second.pixelColor(int(second.width() / 2), int(4 * ratio)).name()));
        // Row 0 is the chip's outermost line, where the edge is painted; the samples 4 pixels down
        // lie inside it, on the fill.
        QVERIFY2(nearColour(second.pixelColor(int(second.width() / 2), 0), edge),
                 qPrintable(second.pixelColor(int(second.width() / 2), 0).name()));
    }

    void personTileLines()
    {
        auto *trailing = new QLabel(u"N° 9"_qs);
        const PersonTile tile(nullptr, u"Awa <b>Koné</b>"_qs, std::nullopt, u"Attaquante"_qs, trailing);
        QCOMPARE(tile.findChild<QLabel *>(u"name"_qs)->text(), u"Awa <b>Koné</b>"_qs);
        QCOMPARE(tile.findChild<QLabel *>(u"name"_qs)->textFormat(), Qt::PlainText);
        QCOMPARE(tile.findChild<QLabel *>(u"subtitle"_qs)->text(), u"Attaquante"_qs);
        // The tile becomes the parent of the trailing widget and so deletes it; the test must not.
        QCOMPARE(trailing->parentWidget(), &tile);

        // A missing subtitle and an empty one are treated alike: no label is created, rather than
        // a blank one.
        for (const std::optional<QString> &subtitle : {std::optional<QString>(), std::optional<QString>(QString())}) {
            const PersonTile bare(nullptr, u"Yao"_qs, std::nullopt, subtitle);
            QVERIFY(!bare.findChild<QLabel *>(u"subtitle"_qs));
        }
    }
};

KELZA_TEST_MAIN(TestMatchLayoutWidgets)
#include "tst_match_layout_widgets.moc"
