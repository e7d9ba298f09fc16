#include "platform/ui/gradient_image.h"
#include "support/test_main.h"

#include <QPainter>
#include <QTest>

using namespace kelza::ui;

namespace {

// What the raster engine paints for `gradient` over an image of `size` in `format`.
QImage paintedByQt(const QBrush &gradient, QSize size, QImage::Format format)
{
    QImage image(size, format);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(image.rect(), gradient);
    return image;
}

QBrush gradientOf(QPointF from, QPointF to, const QGradientStops &stops)
{
    QLinearGradient gradient(from, to);
    gradient.setStops(stops);
    return gradient;
}

const QLinearGradient &linearOf(const QBrush &brush)
{
    return *static_cast<const QLinearGradient *>(brush.gradient());
}

// Deep navy, navy, green: close colours spread over many pixels, as on the sign-in page.
const QGradientStops brandStops{
    {0.0, QColor(0x0B, 0x1F, 0x3A)}, {0.5, QColor(0x12, 0x31, 0x5C)}, {1.0, QColor(0x16, 0xA3, 0x4A)}};
// Far apart colours: a new colour every pixel or two.
const QGradientStops contrastStops{{0.0, Qt::black}, {0.3, Qt::red}, {0.7, Qt::white}, {1.0, Qt::blue}};
const QGradientStops translucentStops{{0.0, QColor(255, 0, 0, 40)}, {1.0, QColor(0, 0, 255, 220)}};

// The rows of the gradient from `firstRow` on, in an image of `size`.
QImage rowsOf(const QLinearGradient &gradient, QSize size, int firstRow = 0)
{
    const LinearGradientRows rows(gradient);
    QImage image(size, rows.format());
    rows.fill(image, firstRow);
    return image;
}

QString firstDifference(const QImage &image, const QImage &expected, int expectedFirstRow)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != expected.pixel(x, expectedFirstRow + y))
                return QStringLiteral("(%1, %2): %3 instead of %4")
                    .arg(x)
                    .arg(expectedFirstRow + y)
                    .arg(image.pixel(x, y), 8, 16)
                    .arg(expected.pixel(x, expectedFirstRow + y), 8, 16);
        }
    }
    return {};
}

} // namespace

class TestGradientImage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matchesTheRasterEnginePixelForPixel_data()
    {
        QTest::addColumn<QBrush>("gradient");
        QTest::addColumn<QSize>("size");
        const auto diagonal = [](QSize size, const QGradientStops &stops) {
            return gradientOf({0, 0}, QPointF(size.width(), size.height()), stops);
        };
        for (const QSize size : {QSize(600, 900), QSize(800, 600), QSize(1300, 860), QSize(1280, 800)})
            QTest::addRow("brand %dx%d", size.width(), size.height()) << diagonal(size, brandStops) << size;
        QTest::addRow("one pixel") << diagonal({1, 1}, brandStops) << QSize(1, 1);
        QTest::addRow("many colours") << diagonal({700, 300}, contrastStops) << QSize(700, 300);
        QTest::addRow("right to left") << gradientOf({640, 400}, {0, 0}, contrastStops) << QSize(640, 400);
        QTest::addRow("bottom to top") << gradientOf({0, 500}, {0, 0}, brandStops) << QSize(300, 500);
        QTest::addRow("left to right only") << gradientOf({0, 0}, {900, 0}, brandStops) << QSize(900, 50);
        QTest::addRow("padded both ends") << gradientOf({200, 100}, {400, 300}, contrastStops) << QSize(640, 480);
        QTest::addRow("start and end alike") << gradientOf({5, 5}, {5, 5}, contrastStops) << QSize(40, 30);
        QTest::addRow("wider than one fetched span") << diagonal({3000, 40}, contrastStops) << QSize(3000, 40);
        QTest::addRow("translucent") << diagonal({500, 400}, translucentStops) << QSize(500, 400);
    }

    void matchesTheRasterEnginePixelForPixel()
    {
        QFETCH(QBrush, gradient);
        QFETCH(QSize, size);
        const QImage image = rowsOf(linearOf(gradient), size);
        const QImage expected = paintedByQt(gradient, size, image.format());
        QCOMPARE(firstDifference(image, expected, 0), QString());
        // A band of rows further down, as a page painted band by band gets it.
        const int firstRow = size.height() / 3;
        const QImage band =
            rowsOf(linearOf(gradient), QSize(size.width(), qMin(16, size.height() - firstRow)), firstRow);
        QCOMPARE(firstDifference(band, expected, firstRow), QString());
    }

    void opaqueGradientsNeedNoBlending()
    {
        QCOMPARE(LinearGradientRows(linearOf(gradientOf({0, 0}, {10, 10}, brandStops))).format(), QImage::Format_RGB32);
        QCOMPARE(LinearGradientRows(linearOf(gradientOf({0, 0}, {10, 10}, translucentStops))).format(),
                 QImage::Format_ARGB32_Premultiplied);
    }
};

KELZA_TEST_MAIN(TestGradientImage)
#include "tst_gradient_image.moc"
