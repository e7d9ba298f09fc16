#pragma once

// The toolkit-level description of a visual theme. The application fills one per
// appearance (light, dark); the theme manager turns it into a palette and a style
// sheet, and the kit widgets read it for whatever a style sheet cannot express.
// Sizes are logical pixels, alphas are 0..255 inside the QColor values.

#include <QColor>
#include <QFont>
#include <QList>
#include <QMargins>
#include <QString>

#include <utility>

namespace kelza::ui {

enum class Brightness { Light, Dark };

// How a press shows on an ink-reacting surface.
enum class Ripple { Standard, Sparkle };

// A width of 0 draws no line.
struct BorderSide
{
    QColor color;
    qreal width = 0.0;

    bool visible() const { return width > 0.0 && color.alpha() > 0; }
    friend bool operator==(const BorderSide &, const BorderSide &) = default;
};

// Padding given as "across" (left and right) and "down" (top and bottom).
struct EdgePadding
{
    int horizontal = 0;
    int vertical = 0;

    QMargins margins() const { return {horizontal, vertical, horizontal, vertical}; }
    friend bool operator==(const EdgePadding &, const EdgePadding &) = default;
};

struct TextStyle
{
    QString family;
    qreal size = 14.0; // logical pixels
    int weight = 400; // 100..900, as in CSS
    qreal letterSpacing = 0; // logical pixels added between letters
    qreal height = 0; // line height as a multiple of the size; 0 = the font's own
    QColor color;
    bool italic = false;
    bool strikeOut = false; // a line through the text (a task done)

    // The style with another size, weight or colour (the themes derive many styles this way).
    TextStyle withSize(qreal s) const
    {
        TextStyle t = *this;
        t.size = s;
        return t;
    }
    TextStyle withWeight(int w) const
    {
        TextStyle t = *this;
        t.weight = w;
        return t;
    }
    TextStyle withColor(const QColor &c) const
    {
        TextStyle t = *this;
        t.color = c;
        return t;
    }
    TextStyle withItalic(bool i = true) const
    {
        TextStyle t = *this;
        t.italic = i;
        return t;
    }
    TextStyle withStrikeOut(bool s = true) const
    {
        TextStyle t = *this;
        t.strikeOut = s;
        return t;
    }

    QFont font() const;
    // The line height in pixels for this style (the font's own when height is 0).
    qreal lineHeight() const;

    friend bool operator==(const TextStyle &, const TextStyle &) = default;
};

struct TextTheme
{
    TextStyle displayLarge, displayMedium, displaySmall;
    TextStyle headlineLarge, headlineMedium, headlineSmall;
    TextStyle titleLarge, titleMedium, titleSmall;
    TextStyle bodyLarge, bodyMedium, bodySmall;
    TextStyle labelLarge, labelMedium, labelSmall;

    friend bool operator==(const TextTheme &, const TextTheme &) = default;
};

struct ColorScheme
{
    Brightness brightness = Brightness::Light;
    QColor primary, onPrimary;
    QColor secondary, onSecondary;
    QColor error, onError;
    QColor surface, onSurface;
    QColor background, onBackground;
    // Roles the themes leave to the toolkit; fillDerivedRoles() gives them their defaults.
    QColor primaryContainer, onPrimaryContainer;
    QColor secondaryContainer, onSecondaryContainer;
    QColor surfaceVariant, onSurfaceVariant;
    QColor inverseSurface, onInverseSurface;
    QColor outline, outlineVariant;
    QColor shadow;

    // Sets every derived role that is still invalid from the ten main roles.
    void fillDerivedRoles();

    friend bool operator==(const ColorScheme &, const ColorScheme &) = default;
};

struct AppBarThemeData
{
    QColor background;
    QColor foreground; // title, actions and icons
    qreal elevation = 0;
    qreal scrolledUnderElevation = 0;
    QColor surfaceTint; // invalid = no tint
    bool centerTitle = false;
    int titleSpacing = 16;
    TextStyle titleStyle;

    friend bool operator==(const AppBarThemeData &, const AppBarThemeData &) = default;
};

struct CardThemeData
{
    QColor color;
    QColor shadowColor;
    QColor surfaceTint; // invalid = no tint
    qreal elevation = 0;
    int margin = 0;
    qreal radius = 12;
    BorderSide border;

    friend bool operator==(const CardThemeData &, const CardThemeData &) = default;
};

// Filled, tonal, outlined and text buttons share one description.
struct ButtonThemeData
{
    QColor background; // transparent for outlined and text buttons
    QColor foreground; // text and icon
    QColor disabledBackground;
    QColor disabledForeground;
    QColor overlay; // pressed and hovered overlay, drawn over the background
    BorderSide border;
    EdgePadding padding;
    qreal radius = 20;
    qreal elevation = 0;
    TextStyle textStyle;

    friend bool operator==(const ButtonThemeData &, const ButtonThemeData &) = default;
};

struct IconButtonThemeData
{
    QColor iconColor;
    QColor disabledIconColor;
    int iconSize = 24;

    friend bool operator==(const IconButtonThemeData &, const IconButtonThemeData &) = default;
};

struct InputDecorationThemeData
{
    bool filled = false;
    QColor fillColor;
    TextStyle labelStyle;
    TextStyle floatingLabelStyle; // the label once it has floated
    TextStyle hintStyle;
    TextStyle errorStyle;
    EdgePadding contentPadding;
    bool dense = false;
    bool outline = true; // outline around the field; false = an underline below it
    qreal radius = 4;
    BorderSide border; // at rest
    BorderSide focusedBorder;
    BorderSide errorBorder;
    BorderSide focusedErrorBorder;
    BorderSide disabledBorder;

    friend bool operator==(const InputDecorationThemeData &, const InputDecorationThemeData &) = default;
};

struct ChipThemeData
{
    QColor background;
    QColor disabledBackground;
    QColor selectedColor;
    EdgePadding padding;
    BorderSide border;
    qreal radius = 8;
    TextStyle labelStyle; // unselected
    TextStyle secondaryLabelStyle; // on the selected colour

    friend bool operator==(const ChipThemeData &, const ChipThemeData &) = default;
};

struct FloatingButtonThemeData
{
    QColor foreground;
    QColor background;
    qreal elevation = 6;
    qreal pressedElevation = 6;
    qreal radius = 16;

    friend bool operator==(const FloatingButtonThemeData &, const FloatingButtonThemeData &) = default;
};

// Navigation rail (side) and bottom navigation bar share one description.
struct NavigationThemeData
{
    QColor background;
    QColor surfaceTint; // invalid = no tint
    qreal elevation = 0;
    QColor indicatorColor;
    qreal indicatorRadius = 16;
    TextStyle selectedLabelStyle;
    TextStyle unselectedLabelStyle;
    QColor selectedIconColor;
    QColor unselectedIconColor;

    friend bool operator==(const NavigationThemeData &, const NavigationThemeData &) = default;
};

struct SnackBarThemeData
{
    QColor background;
    QColor errorBackground; // the red variant shown for failures
    TextStyle contentStyle;
    qreal radius = 4;
    bool floating = false; // floats above the content, away from the window's edges

    friend bool operator==(const SnackBarThemeData &, const SnackBarThemeData &) = default;
};

struct ListTileThemeData
{
    qreal radius = 0;
    QColor iconColor;
    TextStyle titleStyle;
    TextStyle subtitleStyle;

    friend bool operator==(const ListTileThemeData &, const ListTileThemeData &) = default;
};

struct DividerThemeData
{
    QColor color;
    qreal thickness = 1;
    qreal space = 16;

    friend bool operator==(const DividerThemeData &, const DividerThemeData &) = default;
};

// Colours the screens need beyond the material roles: the states of a record (to come,
// going on, cancelled, done) and the outcomes (won, drawn, lost) are read from them when a
// widget paints.
struct StatusColors
{
    QColor success; // done, won
    QColor warning; // offline, drawn
    QColor info; // busy, syncing, to come
    QColor danger; // going on now, lost, refused
    QColor neutral; // cancelled, inactive
    QColor accent; // selected, the first side, the first place
    QColor ink; // a deep tone that stands on light fills whatever the appearance
    QColor inkSoft; // a lighter deep tone: a category, a secondary mark

    friend bool operator==(const StatusColors &, const StatusColors &) = default;
};

// The brand's dark gradient (sign-in pages, hero headers) and what stands on it. The
// same in both appearances.
struct BrandColors
{
    QColor gradientStart, gradientMiddle, gradientEnd; // top left to bottom right
    QColor onGradient; // text and glyphs on the gradient
    QColor shadow; // under raised brand surfaces
    // The (top, bottom) gradients of initials avatars; a name always picks the same one.
    QList<std::pair<QColor, QColor>> avatarGradients;
    QColor accent; // highlighted text on the gradient (the membership card's green)

    friend bool operator==(const BrandColors &, const BrandColors &) = default;
};

// Popups over the page: menus, the command palette.
struct PopupThemeData
{
    QColor background;
    BorderSide border;
    QColor shadow;
    QColor scrim; // dims the page behind a modal popup
    qreal radius = 12;
    int shadowMargin = 10; // room for the shadow around the panel
    TextStyle itemStyle;
    QColor iconColor;
    QColor hoverColor; // the highlighted item's background

    friend bool operator==(const PopupThemeData &, const PopupThemeData &) = default;
};

struct ThemeData
{
    bool useMaterial3 = true;
    Brightness brightness = Brightness::Light;
    QColor primaryColor;
    QColor scaffoldBackground; // page background
    Ripple ripple = Ripple::Standard;

    ColorScheme colorScheme;
    TextTheme textTheme;

    AppBarThemeData appBar;
    CardThemeData card;
    ButtonThemeData filledButton;
    ButtonThemeData outlinedButton;
    ButtonThemeData textButton;
    // A filled button of lesser weight, in the secondary container colours.
    ButtonThemeData tonalButton;
    IconButtonThemeData iconButton;
    InputDecorationThemeData inputDecoration;
    ChipThemeData chip;
    FloatingButtonThemeData floatingButton;
    NavigationThemeData navigationRail;
    NavigationThemeData navigationBar;
    SnackBarThemeData snackBar;
    ListTileThemeData listTile;
    DividerThemeData divider;
    PopupThemeData popup;
    StatusColors status;
    BrandColors brand;

    // A complete theme with the toolkit's default components derived from the colour
    // scheme and text theme. The application starts from it and overrides what it styles.
    static ThemeData fromScheme(ColorScheme scheme, const TextTheme &text);

    friend bool operator==(const ThemeData &, const ThemeData &) = default;
};

} // namespace kelza::ui
