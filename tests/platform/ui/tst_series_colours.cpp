#include "platform/ui/series_colours.h"
#include "support/test_main.h"

#include <QTest>

#include <cmath>

using namespace kelza::ui;

namespace {

// The distance between two hues around the circle, in degrees.
qreal hueDistance(const QColor &a, const QColor &b)
{
    const qreal apart = std::abs(a.hsvHueF() - b.hsvHueF()) * 360;
    return std::min(apart, 360 - apart);
}

const QList<QColor> kFivePalette{QColor(0x16, 0xA3, 0x4A), QColor(0x2E, 0x90, 0xFA), QColor(0xF5, 0x9E, 0x0B),
                                 QColor(0x7C, 0x3A, 0xED), QColor(0xE5, 0x3E, 0x4D)};

} // namespace

class TestSeriesColours : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The palette's own colours first, unchanged; past its end, every series a hue of its own
    // well apart from all the others, with the saturation and value of the palette colour
    // whose place it takes.
    void seriesPastThePaletteGetHuesOfTheirOwn_data()
    {
        QTest::addColumn<QList<QColor>>("palette");
        QTest::addColumn<int>("series");
        QTest::addColumn<qreal>("leastApart");
        QTest::newRow("five colours, twice over") << kFivePalette << 10 << 20.0;
        QTest::newRow("five colours, one more") << kFivePalette << 6 << 40.0;
        QTest::newRow("one colour") << QList<QColor>{QColor(0x16, 0xA3, 0x4A)} << 4 << 90.0;
        QTest::newRow("two close colours")
            << QList<QColor>{QColor::fromHsv(100, 200, 180), QColor::fromHsv(110, 120, 220)} << 5 << 10.0;
    }

    void seriesPastThePaletteGetHuesOfTheirOwn()
    {
        QFETCH(QList<QColor>, palette);
        QFETCH(int, series);
        QFETCH(qreal, leastApart);
        QList<QColor> colours;
        for (qsizetype i = 0; i < series; ++i)
            colours.append(seriesColour(palette, i));
        QCOMPARE(colours.first(palette.size()), palette);
        for (qsizetype i = palette.size(); i < series; ++i) {
            const QColor &model = palette.at(i % palette.size());
            QCOMPARE(colours.at(i).hsvSaturation(), model.hsvSaturation());
            QCOMPARE(colours.at(i).value(), model.value());
            for (qsizetype j = 0; j < i; ++j)
                QVERIFY2(hueDistance(colours.at(i), colours.at(j)) >= leastApart,
                         qPrintable(QStringLiteral("%1 and %2").arg(i).arg(j)));
        }
    }

    void anEmptyPaletteGivesNoColour() { QVERIFY(!seriesColour({}, 0).isValid()); }
};

KELZA_TEST_APPLESS_MAIN(TestSeriesColours)
#include "tst_series_colours.moc"
