#include "platform/ui/series_colours.h"
#include "support/test_main.h"

#include <QTest>

#include <cmath>

using namespace kelza::ui;

namespace {

// The straight distance between two colours in the RGB cube (0 to 441).
qreal rgbDistance(const QColor &a, const QColor &b)
{
    return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
}

// How far apart, at the least, a further colour stands from every colour before it.
constexpr qreal kLeastApart = 80;

const QList<QColor> kFivePalette{QColor(0x16, 0xA3, 0x4A), QColor(0x2E, 0x90, 0xFA), QColor(0xF5, 0x9E, 0x0B),
                                 QColor(0x7C, 0x3A, 0xED), QColor(0xE5, 0x3E, 0x4D)};

} // namespace

class TestSeriesColours : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The palette's own colours first, unchanged; past its end, every series a colour well apart
    // from all the others, with the saturation and value of the palette colour whose place it
    // takes.
    void seriesPastThePaletteGetHuesOfTheirOwn_data()
    {
        QTest::addColumn<QList<QColor>>("palette");
        QTest::addColumn<int>("series");
        QTest::newRow("five colours, twice over") << kFivePalette << 10;
        QTest::newRow("one colour") << QList<QColor>{QColor(0x16, 0xA3, 0x4A)} << 4;
        QTest::newRow("two close colours")
            << QList<QColor>{QColor::fromHsv(100, 200, 180), QColor::fromHsv(110, 120, 220)} << 5;
    }

    void seriesPastThePaletteGetHuesOfTheirOwn()
    {
        QFETCH(QList<QColor>, palette);
        QFETCH(int, series);
        QList<QColor> colours;
        for (qsizetype i = 0; i < series; ++i)
            colours.append(seriesColour(palette, i));
        QCOMPARE(colours.first(palette.size()), palette);
        for (qsizetype i = palette.size(); i < series; ++i) {
            const QColor &model = palette.at(i % palette.size());
            QCOMPARE(colours.at(i).hsvSaturation(), model.hsvSaturation());
            QCOMPARE(colours.at(i).value(), model.value());
            for (qsizetype j = 0; j < i; ++j)
                QVERIFY2(rgbDistance(colours.at(i), colours.at(j)) >= kLeastApart,
                         qPrintable(QStringLiteral("%1 and %2").arg(i).arg(j)));
        }
    }

    void anEmptyPaletteGivesNoColour() { QVERIFY(!seriesColour({}, 0).isValid()); }
};

KELZA_TEST_APPLESS_MAIN(TestSeriesColours)
#include "tst_series_colours.moc"
