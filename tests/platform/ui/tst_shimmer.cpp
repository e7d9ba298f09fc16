#include "kit_theme_fixture.h"

#include "platform/ui/shimmer.h"
#include "support/test_main.h"

#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QTest>

using namespace kelza::ui;

namespace {

// The x of the brightest pixel on the middle line.
int brightestX(qreal phase)
{
    QImage image(300, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintShimmer(painter, QRectF(0, 0, 300, 20), 0, QColor(0xE6EAEE), QColor(0xF6F8FA), phase);
    painter.end();
    int best = -1;
    int bestValue = -1;
    for (int x = 0; x < image.width(); ++x) {
        const int v = image.pixelColor(x, 10).lightness();
        if (v > bestValue) {
            bestValue = v;
            best = x;
        }
    }
    return best;
}

} // namespace

class TestShimmer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        testing::useFixtureTheme();
    }

    void highlightSweepsLeftToRight()
    {
        QCOMPARE(ShimmerClock::kPeriodMs, 1500);
        const int quarter = brightestX(0.375);
        const int middle = brightestX(0.5);
        const int later = brightestX(0.625);
        QVERIFY(quarter < middle);
        QVERIFY(middle < later);
        QVERIFY2(qAbs(middle - 150) <= 8, qPrintable(QString::number(middle)));
    }

    void boxRepaintsWithTheSharedPhase()
    {
        ShimmerBox box(20);
        box.setColors(QColor(0xE6EAEE), QColor(0xF6F8FA));
        box.resize(300, 40);
        box.show();
        ShimmerClock::instance().setPhase(0.5);
        const QImage middle = box.grab().toImage();
        QCOMPARE(middle.pixelColor(150, 20), QColor(0xF6F8FA));
        ShimmerClock::instance().setPhase(0.0);
        QCOMPARE(box.grab().toImage().pixelColor(150, 20), QColor(0xE6EAEE));
    }
};

KELZA_TEST_MAIN(TestShimmer)
#include "tst_shimmer.moc"
