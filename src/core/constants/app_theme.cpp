/*
 * Builds the light and the dark theme as ui::ThemeData values. Each begins with a colour scheme
 * and a text theme, which ThemeData::fromScheme() turns into a starting theme, and then overrides
 * single components. The text theme has to exist first, because later steps copy its styles with
 * another size, weight or colour. The light theme overrides more and leaves part of that to
 * helpers; both themes finish with styleSharedRoles(). No state is kept between calls: each one
 * builds a new theme.
 */
#include "core/constants/app_theme.h"

#include "platform/system/fonts.h"
#include "platform/ui/color_math.h"

#include <optional>

namespace kelza {

namespace {

constexpr QColor white{0xFF, 0xFF, 0xFF};
constexpr QColor black{0x00, 0x00, 0x00};
constexpr QColor darkBackground{0x12, 0x12, 0x12};

// Alphas run from 0 to 255: 50 is about 20 % opaque, 110 about 43 % and 150 about 59 %.
constexpr int shadowAlpha = 50;
constexpr int scrimAlpha = 110;
constexpr int darkScrimAlpha = 150;
constexpr int popupHoverAlpha = 26; // 10 %

constexpr int disabledFilledAlpha = 110;
constexpr int filledOverlayAlpha = 25;
constexpr int navigationIndicatorAlpha = 30;

// One style of the material design 3 type scale: size, letter spacing, line height.
ui::TextStyle scaleStyle(const QString &family, qreal size, qreal letterSpacing, qreal height)
{
    ui::TextStyle style;
    style.family = family;
    style.size = size;
    style.letterSpacing = letterSpacing;
    // The height is a multiple of the font size, hence the divisions at the calls: a line of 64 at
    // size 57 gives about 1.12.
    style.height = height;
    return style;
}

// The scale's style with the weight, colour and, where given, spacing and height of the theme.
ui::TextStyle themed(ui::TextStyle style, int weight, const QColor &color, std::optional<qreal> letterSpacing = {},
                     std::optional<qreal> height = {})
{
    style.weight = weight;
    style.color = color;
    // The test is for presence, not for the number: a given 0 replaces the scale's spacing, and
    // only an omitted value keeps it.
    if (letterSpacing)
        style.letterSpacing = *letterSpacing;
    if (height)
        style.height = *height;
    return style;
}

// Spreads three colours over the scale: main for the display, headline and title styles, bodyLarge
// and labelLarge; secondary for bodyMedium and labelMedium; muted for bodySmall and labelSmall.
// Component styles copied from these take the colour along unless they replace it.
ui::TextTheme buildTextTheme(const QColor &main, const QColor &secondary, const QColor &muted)
{
    const QString display(fonts::displayFamily);
    const QString text(fonts::textFamily);

    ui::TextTheme t;
    // The last two arguments win over the scale: displayLarge ends with a spacing of -1.2 and a
    // height of 1.08, not -0.25 and 1.12.
    t.displayLarge = themed(scaleStyle(display, 57, -0.25, 64.0 / 57), 800, main, -1.2, 1.08);
    t.displayMedium = themed(scaleStyle(display, 45, 0, 52.0 / 45), 800, main, -1.0, 1.1);
    t.displaySmall = themed(scaleStyle(display, 36, 0, 44.0 / 36), 800, main, -0.6, 1.15);
    t.headlineLarge = themed(scaleStyle(display, 32, 0, 40.0 / 32), 800, main, -0.6, 1.18);
    t.headlineMedium = themed(scaleStyle(display, 28, 0, 36.0 / 28), 700, main, -0.4, 1.2);
    t.headlineSmall = themed(scaleStyle(display, 24, 0, 32.0 / 24), 700, main, -0.3, 1.22);
    // The titles keep the scale's line height, here 28 over 22 or about 1.27; titleMedium and
    // titleSmall keep its spacing as well.
    t.titleLarge = themed(scaleStyle(display, 22, 0, 28.0 / 22), 700, main, -0.2);
    t.titleMedium = themed(scaleStyle(display, 16, 0.15, 24.0 / 16), 600, main);
    t.titleSmall = themed(scaleStyle(display, 14, 0.1, 20.0 / 14), 600, main);
    // The empty braces keep the scale's spacing, so that only the height is replaced: bodyMedium
    // goes from about 1.43 to 1.45.
    t.bodyLarge = themed(scaleStyle(text, 16, 0.5, 24.0 / 16), 400, main, {}, 1.5);
    t.bodyMedium = themed(scaleStyle(text, 14, 0.25, 20.0 / 14), 400, secondary, {}, 1.45);
    t.bodySmall = themed(scaleStyle(text, 12, 0.4, 16.0 / 12), 400, muted, {}, 1.4);
    // The labels replace the spacing and keep the height: labelMedium goes from 0.5 to 0.1 and
    // stays at 16 over 12, about 1.33.
    t.labelLarge = themed(scaleStyle(text, 14, 0.1, 20.0 / 14), 600, main, 0.1);
    t.labelMedium = themed(scaleStyle(text, 12, 0.5, 16.0 / 12), 600, secondary, 0.1);
    t.labelSmall = themed(scaleStyle(text, 11, 0.5, 16.0 / 11), 600, muted, 0.2);
    return t;
}

// Sets neither the surface variants nor the outlines, which keep the values of a new
// ui::ColorScheme; darkScheme() does set them.
ui::ColorScheme lightScheme()
{
    ui::ColorScheme s;
    s.brightness = ui::Brightness::Light;
    s.primary = AppColors::primary;
    s.onPrimary = white;
    s.secondary = AppColors::navy;
    s.onSecondary = white;
    s.error = AppColors::danger;
    s.onError = white;
    s.surface = white;
    s.onSurface = AppColors::navy;
    s.background = white;
    s.onBackground = black;
    return s;
}

// Not the light scheme reversed: primary becomes primaryLight with navyDeep on it, and the light
// scheme's primary moves to the secondary role.
ui::ColorScheme darkScheme()
{
    ui::ColorScheme s;
    s.brightness = ui::Brightness::Dark;
    s.primary = AppColors::primaryLight;
    s.onPrimary = AppColors::navyDeep;
    s.secondary = AppColors::primary;
    s.onSecondary = white;
    s.error = AppColors::danger;
    s.onError = white;
    s.surface = AppColors::navy;
    s.onSurface = white;
    // Differs from the scaffold background, which darkTheme() sets to navyDeep, so changing one
    // does not change the other.
    s.background = darkBackground;
    s.onBackground = white;
    // Lines and fills of the dark components, tinted navy rather than the default white.
    s.surfaceVariant = AppExtraColors::darkFill;
    s.onSurfaceVariant = AppExtraColors::darkTextSecondary;
    s.outline = AppExtraColors::darkOutline;
    s.outlineVariant = AppExtraColors::darkDivider;
    return s;
}

// Needs the text theme in place, as the button texts are copies of labelLarge. Only the light
// theme calls this; in the dark one the outlined, text and icon buttons stay as fromScheme() made
// them.
void styleLightButtons(ui::ThemeData &t)
{
    const ui::TextTheme &text = t.textTheme;

    auto &filled = t.filledButton;
    filled.background = AppColors::primary;
    filled.foreground = white;
    filled.disabledBackground = ui::withAlpha(AppColors::primary, disabledFilledAlpha);
    filled.overlay = ui::withAlpha(white, filledOverlayAlpha);
    filled.padding = {26, 16};
    filled.radius = 14;
    filled.elevation = 0;
    // labelLarge has size 14 and the navy of the main text, so both are replaced here to get white
    // text at 15.
    filled.textStyle = text.labelLarge.withSize(15).withColor(white);

    auto &outlined = t.outlinedButton;
    outlined.foreground = AppColors::primary;
    outlined.border = {AppColors::border, 1.5};
    outlined.padding = {26, 16};
    outlined.radius = 14;
    outlined.textStyle = text.labelLarge.withSize(15).withColor(AppColors::primary);

    auto &textButton = t.textButton;
    textButton.foreground = AppColors::primary;
    textButton.padding = {12, 10};
    textButton.radius = 10;
    textButton.textStyle = text.labelLarge.withSize(14).withColor(AppColors::primary);

    t.iconButton.iconColor = AppColors::navy;
}

void styleLightInputs(ui::ThemeData &t)
{
    auto &in = t.inputDecoration;
    in.filled = true;
    in.fillColor = AppColors::inputFill;
    in.labelStyle = t.textTheme.bodyMedium;
    in.floatingLabelStyle = t.textTheme.bodyMedium;
    // Placeholders in the secondary text colour, as in the dark theme: the muted #95A1AD
    // reads at 2.6:1 on the fill, the readable muted one at 4.49:1.
    in.hintStyle = t.textTheme.bodyMedium;
    in.contentPadding = {18, 16};
    in.dense = false;
    in.outline = true;
    in.radius = 14;
    in.border = ui::BorderSide{};
    in.disabledBorder = ui::BorderSide{};
    // Width tells focus and colour tells an error: a focused field has 1.8, a field in error has
    // danger at 1.4, and one with both has danger at 1.8.
    in.focusedBorder = {AppColors::primary, 1.8};
    in.errorBorder = {AppColors::danger, 1.4};
    in.focusedErrorBorder = {AppColors::danger, 1.8};
}

void styleLightNavigation(ui::ThemeData &t)
{
    const ui::TextTheme &text = t.textTheme;
    // The rail and the bar share this tint, the primary colour at about 12 %.
    const QColor indicator = ui::withAlpha(AppColors::primary, navigationIndicatorAlpha);

    auto &rail = t.navigationRail;
    rail.background = white;
    rail.indicatorColor = indicator;
    rail.indicatorRadius = 14;
    rail.selectedLabelStyle = text.labelMedium.withWeight(700).withColor(AppColors::primary);
    rail.unselectedLabelStyle = text.labelMedium.withColor(AppExtraColors::textMutedReadable);
    rail.selectedIconColor = AppColors::primary;
    rail.unselectedIconColor = AppExtraColors::textMutedReadable;

    auto &bar = t.navigationBar;
    bar.background = white;
    bar.elevation = 0;
    // A default QColor is invalid, although its components read as 0; isValid() tells it from
    // black.
    bar.surfaceTint = QColor();
    bar.indicatorColor = indicator;
    bar.indicatorRadius = 14;
    bar.selectedLabelStyle = text.labelSmall.withWeight(700).withColor(AppColors::primary);
    // Goes below labelSmall's own 600, which widens the step to the selected 700. The rail's
    // unselected labels stay at the 600 of labelMedium.
    bar.unselectedLabelStyle = text.labelSmall.withWeight(500).withColor(AppExtraColors::textMutedReadable);
    bar.selectedIconColor = AppColors::primary;
    bar.unselectedIconColor = AppExtraColors::textMutedReadable;
}

// Status colours, brand gradient and popups: the same palette in both appearances.
void styleSharedRoles(ui::ThemeData &t)
{
    // Designated initialisers have to follow the order in which the fields are declared, so a new
    // one cannot go just anywhere.
    t.status = {.success = AppColors::success,
                .warning = AppColors::warning,
                .info = AppColors::info,
                .danger = AppColors::danger,
                .neutral = AppColors::textMuted,
                .accent = AppColors::primary,
                .ink = AppColors::navy,
                .inkSoft = AppExtraColors::navySoft};
    // One snack bar in both appearances: a navy box floating at the bottom, centred; the red of
    // failures deepened just enough for its white text to read.
    t.snackBar.background = AppColors::navy;
    t.snackBar.contentStyle = t.textTheme.bodyMedium.withColor(white);
    t.snackBar.radius = 14;
    t.snackBar.floating = true;
    t.snackBar.errorBackground = ui::readableOn(AppColors::danger, white, black);

    auto &brand = t.brand;
    brand.gradientStart = AppColors::navyDeep;
    brand.gradientMiddle = AppColors::navy;
    brand.gradientEnd = AppExtraColors::pitchGreen;
    brand.onGradient = white;
    brand.accent = AppColors::primaryLight;
    brand.shadow = ui::withAlpha(AppColors::navy, shadowAlpha);
    brand.avatarGradients = {AppExtraColors::avatarGradients.begin(), AppExtraColors::avatarGradients.end()};

    // Unlike the roles above, the popup depends on the appearance. It reads the brightness, colour
    // scheme and text theme, so t must already come from fromScheme().
    const bool dark = t.brightness == ui::Brightness::Dark;
    auto &popup = t.popup;
    popup.background = t.colorScheme.surface;
    popup.border = {dark ? AppExtraColors::darkOutline : AppColors::border, 1};
    // Black at 140, about 55 %, in the dark theme; navy at 60, about 24 %, in the light one.
    popup.shadow = ui::withAlpha(dark ? black : AppColors::navy, dark ? 140 : 60);
    popup.scrim = ui::withAlpha(dark ? black : AppColors::navyDeep, dark ? darkScrimAlpha : scrimAlpha);
    popup.radius = 12;
    popup.itemStyle = t.textTheme.bodyMedium.withColor(t.colorScheme.onSurface);
    // Icons take the secondary text colour that bodyMedium carries, while the item text above is
    // recoloured to onSurface: navy in the light theme, white in the dark.
    popup.iconColor = t.textTheme.bodyMedium.color;
    popup.hoverColor = ui::withAlpha(t.colorScheme.primary, popupHoverAlpha);
}

} // namespace

// The style helpers each write components of their own, so their order among themselves is free,
// but all of them read what fromScheme() has put in t and must follow it.
ui::ThemeData AppTheme::lightTheme()
{
    ui::ThemeData t = ui::ThemeData::fromScheme(
        lightScheme(), buildTextTheme(AppColors::navy, AppColors::textSecondary, AppExtraColors::textMutedReadable));
    const ui::TextTheme &text = t.textTheme;

    t.useMaterial3 = true;
    t.primaryColor = AppColors::primary;
    t.scaffoldBackground = AppColors::background;
    t.ripple = ui::Ripple::Sparkle;

    t.appBar.background = AppColors::background;
    t.appBar.foreground = AppColors::navy;
    t.appBar.elevation = 0;
    t.appBar.scrolledUnderElevation = 0;
    t.appBar.surfaceTint = QColor();
    t.appBar.centerTitle = false;
    t.appBar.titleSpacing = 20;
    // Smaller than headlineSmall's 24; darkTheme() uses 21 too, so the title does not change size
    // with the appearance.
    t.appBar.titleStyle = text.headlineSmall.withSize(21);

    t.card.color = white;
    t.card.elevation = 0;
    t.card.surfaceTint = QColor();
    t.card.shadowColor = AppColors::shadow;
    t.card.margin = 0;
    t.card.radius = 20;
    t.card.border = {AppColors::border, 1};

    styleLightButtons(t);
    styleLightInputs(t);

    t.chip.background = AppColors::inputFill;
    t.chip.disabledBackground = AppColors::inputFill;
    t.chip.selectedColor = AppColors::primary;
    t.chip.padding = {12, 8};
    t.chip.border = ui::BorderSide{};
    t.chip.radius = 30;
    t.chip.labelStyle = text.labelMedium.withColor(AppColors::navy);
    // Two label colours for two fills: navy for the inputFill background, white for the primary of
    // a selected chip.
    t.chip.secondaryLabelStyle = text.labelMedium.withColor(white);

    t.floatingButton.foreground = white;
    t.floatingButton.background = AppColors::primary;
    // Raised at rest, unlike the card and the app bar at 0, and twice as high while pressed.
    t.floatingButton.elevation = 3;
    t.floatingButton.pressedElevation = 6;
    t.floatingButton.radius = 18;

    styleLightNavigation(t);

    t.listTile.radius = 14;
    t.listTile.iconColor = AppColors::textSecondary;
    t.listTile.titleStyle = text.bodyLarge.withWeight(600);
    t.listTile.subtitleStyle = text.bodyMedium;

    t.divider.color = AppColors::border;
    t.divider.thickness = 1;
    t.divider.space = 1;
    styleSharedRoles(t);
    return t;
}

// Overrides less than lightTheme(): inputs, chips, navigation, list tiles, dividers and the
// floating button stay as fromScheme() made them, so a change to darkScheme() can reach them while
// a change to the light helpers cannot.
ui::ThemeData AppTheme::darkTheme()
{
    ui::ThemeData t = ui::ThemeData::fromScheme(
        darkScheme(), buildTextTheme(white, AppExtraColors::darkTextSecondary, AppExtraColors::darkTextMuted));

    t.useMaterial3 = true;
    t.primaryColor = AppColors::primaryLight;
    t.scaffoldBackground = AppColors::navyDeep;
    t.ripple = ui::Ripple::Standard;

    t.appBar.background = AppColors::navyDeep;
    t.appBar.foreground = white;
    t.appBar.elevation = 0;
    t.appBar.centerTitle = false;
    t.appBar.titleStyle = t.textTheme.headlineSmall.withSize(21);

    t.card.color = AppColors::navy;
    t.card.elevation = 0;
    t.card.margin = 0;
    t.card.radius = 20;
    // A default side where the light theme sets a width of 1; the card still differs from the
    // scaffold, navy against navyDeep.
    t.card.border = ui::BorderSide{};

    t.filledButton.background = AppColors::primaryLight;
    t.filledButton.foreground = AppColors::navyDeep;
    t.filledButton.padding = {26, 16};
    t.filledButton.radius = 14;
    t.filledButton.elevation = 0;
    // Recolours the style that fromScheme() made, to match the foreground above, where the light
    // theme starts again from labelLarge.
    t.filledButton.textStyle = t.filledButton.textStyle.withColor(AppColors::navyDeep);

    styleSharedRoles(t);
    return t;
}

} // namespace kelza
