/*
 * Checks that BrandBackdrop paints a page exactly as a direct fill with the brand gradient would.
 * backdropOf renders the backdrop into an image, filledWithTheGradient makes the reference, and
 * the two are compared pixel by pixel. Both follow the current theme, which is shared state, so
 * each test sets its theme before painting.
 */
#include "core/constants/app_theme.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/brand_gradient.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QPainter>
#include <QTest>
#include <QWidget>

using namespace kelza;

namespace {

// Fills the image beforehand, so pixels the backdrop left alone can be told from painted ones.
const QColor unpainted(Qt::magenta);

// The page gives the size the gradient spans, while exposed only limits what gets painted.
QImage backdropOf(BrandBackdrop &backdrop, const QWidget &page, const QRect &exposed)
{
    QImage image(page.size(), QImage::Format_RGB32);
    image.fill(unpainted);
    QPainter painter(&image);
    backdrop.paint(painter, &page, exposed);
    return image;
}

QImage backdropOf(BrandBackdrop &backdrop, const QWidget &page)
{
    return backdropOf(backdrop, page, page.rect());
}

// The page as filling it with the brand gradient paints it.
QImage filledWithTheGradient(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), brandGradient(QRectF(image.rect())));
    return image;
}

void useTheme(const ui::ThemeData &theme)
{
    ui::ThemeManager().setTheme(theme, ui::ThemeManager::Transition::Immediate);
}

} // namespace

class TestBrandBackdrop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void paintsWhatTheGradientFills_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QSize>("size");
        // Two themes by three sizes make six rows, named like "dark 800x600".
        for (const bool dark : {false, true}) {
            for (const QSize size : {QSize(600, 900), QSize(800, 600), QSize(1300, 860)})
                QTest::addRow("%s %dx%d", dark ? "dark" : "light", size.width(), size.height()) << dark << size;
        }
    }

    void paintsWhatTheGradientFills()
    {
        QFETCH(bool, dark);
        QFETCH(QSize, size);
        useTheme(dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        QWidget page;
        page.resize(size);
        BrandBackdrop backdrop;
        QCOMPARE(backdropOf(backdrop, page), filledWithTheGradient(size));
    }

    void paintsTheExposedRowsOnly()
    {
        useTheme(AppTheme::lightTheme());
        QWidget page;
        page.resize(700, 500);
        BrandBackdrop backdrop;
        // Covers rows 37 to 76 and columns 100 to 149.
        const QRect exposed(100, 37, 50, 40);
        const QImage image = backdropOf(backdrop, page, exposed);
        const QImage expected = filledWithTheGradient(page.size());
        for (int y = 0; y < page.height(); ++y) {
            const bool painted = y >= exposed.top() && y <= exposed.bottom();
            // All three columns lie outside the exposed rectangle, yet inside its rows they must
            // be painted: the backdrop fills whole rows across the page, limited only in height.
            for (const int x : {0, 350, 699}) {
                const QRgb want = painted ? expected.pixel(x, y) : unpainted.rgb();
                QVERIFY2(image.pixel(x, y) == want, qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
            }
        }
    }

    void followsTheSizeAndTheBrandColours()
    {
        useTheme(AppTheme::lightTheme());
        QWidget page;
        page.resize(400, 300);
        // The same object paints all three times, so anything it keeps from an earlier painting
        // must be renewed when the size or the colours change.
        BrandBackdrop backdrop;
        QCOMPARE(backdropOf(backdrop, page), filledWithTheGradient({400, 300}));

        page.resize(500, 320);
        const QImage light = filledWithTheGradient({500, 320});
        QCOMPARE(backdropOf(backdrop, page), light);

        ui::ThemeData recoloured = AppTheme::lightTheme();
        // Only a colour changes this time and the size stays at 500 by 320, so noticing a new size
        // is not enough.
        recoloured.brand.gradientEnd = QColor(0xC0, 0x20, 0x20);
        useTheme(recoloured);
        const QImage expected = filledWithTheGradient({500, 320});
        // Makes sure the new colour shows in the reference; otherwise an outdated backdrop would
        // pass the last check.
        QVERIFY(expected != light);
        QCOMPARE(backdropOf(backdrop, page), expected);
    }
};

KELZA_TEST_MAIN(TestBrandBackdrop)
#include "tst_brand_backdrop.moc"
