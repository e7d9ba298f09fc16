/*
 * Pins the values of the light and dark themes: colours, text styles, input outlines and sizes.
 * Most checks are table rows whose actual values are copied out of a theme while the table is
 * filled, so each test function compares one row without building a theme. The last tests look at
 * relations instead: what the dark theme shares with the light one, what it takes from the
 * defaults derived from its scheme, and whether two calls give equal themes. A deliberate change
 * to a theme means changing the expected value here too.
 */
#include "core/constants/app_theme.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;
using ui::BorderSide;
using ui::TextStyle;
using ui::ThemeData;

namespace {

// fromRgb() ignores the alpha bits of its argument and gives an opaque colour, so the alpha is set
// separately. For example rgba(0x0B2540, 20) is red 11, green 37, blue 64 with alpha 20 out of
// 255.
QColor rgba(QRgb rgb, int alpha = 255)
{
    QColor c = QColor::fromRgb(rgb);
    c.setAlpha(alpha);
    return c;
}

} // namespace

class TestAppTheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void colours_data()
    {
        QTest::addColumn<QColor>("actual");
        QTest::addColumn<QColor>("expected");

        const ThemeData light = AppTheme::lightTheme();
        const ThemeData dark = AppTheme::darkTheme();
        QTest::newRow("shadow") << AppColors::shadow << rgba(0x0B2540, 20);
        QTest::newRow("light page") << light.scaffoldBackground << rgba(0xF6F7F9);
        QTest::newRow("light surface") << light.colorScheme.surface << rgba(0xFFFFFF);
        QTest::newRow("light on surface") << light.colorScheme.onSurface << rgba(0x0B2540);
        // The alpha is part of the comparison: the same green at 255 instead of 110 would fail.
        QTest::newRow("light disabled filled") << light.filledButton.disabledBackground << rgba(0x16A34A, 110);
        QTest::newRow("light filled overlay") << light.filledButton.overlay << rgba(0xFFFFFF, 25);
        QTest::newRow("light rail indicator") << light.navigationRail.indicatorColor << rgba(0x16A34A, 30);
        QTest::newRow("light snack bar") << light.snackBar.background << rgba(0x0B2540);
        QTest::newRow("light body medium") << light.textTheme.bodyMedium.color << rgba(0x5B6B7C);
        QTest::newRow("light hint") << light.inputDecoration.hintStyle.color << rgba(0x5B6B7C);
        QTest::newRow("dark page") << dark.scaffoldBackground << rgba(0x05142A);
        QTest::newRow("dark primary") << dark.colorScheme.primary << rgba(0x4CC96A);
        QTest::newRow("dark on primary") << dark.colorScheme.onPrimary << rgba(0x05142A);
        QTest::newRow("dark background") << dark.colorScheme.background << rgba(0x121212);
        QTest::newRow("dark card") << dark.card.color << rgba(0x0B2540);
        // The dark app bar has the same colour as the dark page, whereas the dark card has one of
        // its own.
        QTest::newRow("dark app bar") << dark.appBar.background << rgba(0x05142A);
        QTest::newRow("dark filled text") << dark.filledButton.textStyle.color << rgba(0x05142A);
        QTest::newRow("dark body medium") << dark.textTheme.bodyMedium.color << rgba(0xB8C4D0);
        QTest::newRow("dark label small") << dark.textTheme.labelSmall.color << rgba(0x7E8CA0);
        QTest::newRow("dark title") << dark.textTheme.titleLarge.color << rgba(0xFFFFFF);
    }

    void colours()
    {
        QFETCH(QColor, actual);
        QFETCH(QColor, expected);
        QCOMPARE(actual, expected);
    }

    void textStyles_data()
    {
        QTest::addColumn<TextStyle>("style");
        QTest::addColumn<QString>("family");
        // Values streamed into a row must have exactly the type of their column. That is why sizes
        // are written 57.0 and not 57, while weights are plain integers.
        QTest::addColumn<qreal>("size");
        QTest::addColumn<int>("weight");
        QTest::addColumn<qreal>("letterSpacing");
        QTest::addColumn<qreal>("height");

        const ThemeData light = AppTheme::lightTheme();
        const auto &text = light.textTheme;
        QTest::newRow("display large") << text.displayLarge << "Manrope" << 57.0 << 800 << -1.2 << 1.08;
        QTest::newRow("headline small") << text.headlineSmall << "Manrope" << 24.0 << 700 << -0.3 << 1.22;
        // Spacing and height the table leaves standard keep the type scale's.
        QTest::newRow("title medium") << text.titleMedium << "Manrope" << 16.0 << 600 << 0.15 << 1.5;
        QTest::newRow("body large") << text.bodyLarge << "Inter" << 16.0 << 400 << 0.5 << 1.5;
        // 16.0 makes this a floating-point division, about 1.4545; 16 / 11 would be 1.
        QTest::newRow("label small") << text.labelSmall << "Inter" << 11.0 << 600 << 0.2 << 16.0 / 11;
        QTest::newRow("app bar title") << light.appBar.titleStyle << "Manrope" << 21.0 << 700 << -0.3 << 1.22;
        // The height stays 20.0 / 14, about 1.43, although the size of this style is 15.
        QTest::newRow("filled button") << light.filledButton.textStyle << "Inter" << 15.0 << 600 << 0.1 << 20.0 / 14;
        QTest::newRow("list tile title") << light.listTile.titleStyle << "Inter" << 16.0 << 600 << 0.5 << 1.5;
        QTest::newRow("bar unselected") << light.navigationBar.unselectedLabelStyle << "Inter" << 11.0 << 500 << 0.2
                                        << 16.0 / 11;
    }

    void textStyles()
    {
        QFETCH(TextStyle, style);
        QFETCH(QString, family);
        QFETCH(qreal, size);
        QFETCH(int, weight);
        QFETCH(qreal, letterSpacing);
        QFETCH(qreal, height);
        QCOMPARE(style.family, family);
        QCOMPARE(style.size, size);
        QCOMPARE(style.weight, weight);
        // QCOMPARE compares floating-point values with a small relative tolerance, so a fraction
        // such as 16.0 / 11 need not match to the last bit.
        QCOMPARE(style.letterSpacing, letterSpacing);
        QCOMPARE(style.height, height);
    }

    void inputOutlines()
    {
        // If the theme is returned by value, binding a reference to its member keeps the whole
        // temporary alive to the end of the function. Going through a function that returns a
        // reference would not.
        const auto &in = AppTheme::lightTheme().inputDecoration;
        QVERIFY(in.filled);
        QCOMPARE(in.fillColor, rgba(0xF0F2F5));
        QVERIFY(!in.border.visible());
        // The extra parentheses keep the macro from taking the comma inside the braces as the end
        // of its argument.
        QCOMPARE(in.focusedBorder, (BorderSide{rgba(0x16A34A), 1.8}));
        QCOMPARE(in.errorBorder, (BorderSide{rgba(0xE53E4D), 1.4}));
        // Combines the other two: the colour of the error outline with the 1.8 width of the
        // focused one.
        QCOMPARE(in.focusedErrorBorder, (BorderSide{rgba(0xE53E4D), 1.8}));
        QCOMPARE(in.radius, 14.0);
        QCOMPARE(in.contentPadding, (ui::EdgePadding{18, 16}));
    }

    void geometry_data()
    {
        QTest::addColumn<qreal>("actual");
        QTest::addColumn<qreal>("expected");

        const ThemeData light = AppTheme::lightTheme();
        const ThemeData dark = AppTheme::darkTheme();
        QTest::newRow("card radius") << light.card.radius << 20.0;
        QTest::newRow("card border") << light.card.border.width << 1.0;
        QTest::newRow("outlined border") << light.outlinedButton.border.width << 1.5;
        QTest::newRow("text button radius") << light.textButton.radius << 10.0;
        QTest::newRow("chip radius") << light.chip.radius << 30.0;
        QTest::newRow("fab pressed elevation") << light.floatingButton.pressedElevation << 6.0;
        QTest::newRow("divider space") << light.divider.space << 1.0;
        // The tolerance is relative, so against an expected 0.0 no non-zero width passes.
        QTest::newRow("dark card border") << dark.card.border.width << 0.0;
        QTest::newRow("dark filled radius") << dark.filledButton.radius << 14.0;
    }

    void geometry()
    {
        QFETCH(qreal, actual);
        QFETCH(qreal, expected);
        QCOMPARE(actual, expected);
    }

    void darkThemeLeavesOtherComponentsToTheDefaults()
    {
        const ThemeData dark = AppTheme::darkTheme();
        QCOMPARE(dark.brightness, ui::Brightness::Dark);
        // A dark field must not keep the fill colour meant for the light theme.
        QVERIFY(dark.inputDecoration.fillColor != AppColors::inputFill);
        // Snack bars excepted: one look in both appearances.
        QCOMPARE(dark.snackBar, AppTheme::lightTheme().snackBar);
        // The defaults are rebuilt from the dark theme's own scheme and text styles, so the
        // comparison holds without a number written here.
        QCOMPARE(dark.textButton.padding,
                 ui::ThemeData::fromScheme(dark.colorScheme, dark.textTheme).textButton.padding);
    }

    void eachCallBuildsAnEqualNewTheme()
    {
        QCOMPARE(AppTheme::lightTheme(), AppTheme::lightTheme());
        // The second check guards the first: a comparison that found all themes equal would pass
        // the line above.
        QVERIFY(!(AppTheme::lightTheme() == AppTheme::darkTheme()));
    }
};

KELZA_TEST_GUILESS_MAIN(TestAppTheme)
#include "tst_app_theme.moc"
