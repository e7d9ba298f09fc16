#include "platform/ui/theme_data.h"

#include "platform/ui/color_math.h"

#include <QFontMetricsF>

namespace kelza::ui {

namespace {

void fillIfInvalid(QColor &role, const QColor &from)
{
    if (!role.isValid())
        role = from;
}

// Opacities of the material state layers, as alphas of 255.
constexpr int kDisabledContainerAlpha = 31; // 12 %
constexpr int kDisabledOnSurfaceAlpha = 97; // 38 %
constexpr int kPressedOverlayAlpha = 31; // 12 %
constexpr int kHoverOverlayAlpha = 20; // 8 %
constexpr int kThemeShadowAlpha = 60;
constexpr int kScrimAlpha = 102; // 40 %

} // namespace

QFont TextStyle::font() const
{
    QFont f;
    if (!family.isEmpty())
        f.setFamily(family);
    f.setPixelSize(qMax(1, qRound(size)));
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setItalic(italic);
    f.setStrikeOut(strikeOut);
    if (letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return f;
}

qreal TextStyle::lineHeight() const
{
    if (height > 0)
        return size * height;
    return QFontMetricsF(font()).height();
}

void ColorScheme::fillDerivedRoles()
{
    fillIfInvalid(primaryContainer, primary);
    fillIfInvalid(onPrimaryContainer, onPrimary);
    fillIfInvalid(secondaryContainer, secondary);
    fillIfInvalid(onSecondaryContainer, onSecondary);
    fillIfInvalid(surfaceVariant, surface);
    fillIfInvalid(onSurfaceVariant, onSurface);
    fillIfInvalid(inverseSurface, onSurface);
    fillIfInvalid(onInverseSurface, surface);
    fillIfInvalid(outline, onBackground);
    fillIfInvalid(outlineVariant, onBackground);
    fillIfInvalid(shadow, QColor(Qt::black));
}

ThemeData ThemeData::fromScheme(ColorScheme scheme, const TextTheme &text)
{
    scheme.fillDerivedRoles();
    const ColorScheme &s = scheme;

    ThemeData t;
    t.brightness = s.brightness;
    t.primaryColor = s.primary;
    t.scaffoldBackground = s.background;
    t.colorScheme = s;
    t.textTheme = text;

    t.appBar = {s.surface, s.onSurface, 0, 3, s.primary, false, 16, text.titleLarge.withColor(s.onSurface)};
    t.card = {s.surface, s.shadow, s.primary, 1, 4, 12, {}};

    const QColor disabledContainer = withAlpha(s.onSurface, kDisabledContainerAlpha);
    const QColor disabledContent = withAlpha(s.onSurface, kDisabledOnSurfaceAlpha);
    const QColor transparent = withAlpha(s.surface, 0);
    const TextStyle buttonText = text.labelLarge.withColor(s.primary);

    t.filledButton = {s.surface,
                      s.primary,
                      disabledContainer,
                      disabledContent,
                      withAlpha(s.primary, kPressedOverlayAlpha),
                      {},
                      {24, 10},
                      20,
                      1,
                      buttonText};
    t.outlinedButton = {transparent,
                        s.primary,
                        transparent,
                        disabledContent,
                        withAlpha(s.primary, kPressedOverlayAlpha),
                        {s.outline, 1},
                        {24, 10},
                        20,
                        0,
                        buttonText};
    t.textButton = {
        transparent, s.primary, transparent, disabledContent, withAlpha(s.primary, kPressedOverlayAlpha), {},
        {12, 8},     20,        0,           buttonText};
    t.tonalButton = {s.secondaryContainer,
                     s.onSecondaryContainer,
                     disabledContainer,
                     disabledContent,
                     withAlpha(s.onSecondaryContainer, kPressedOverlayAlpha),
                     {},
                     {24, 10},
                     20,
                     0,
                     text.labelLarge.withColor(s.onSecondaryContainer)};
    t.iconButton = {s.onSurfaceVariant, disabledContent, 24};

    InputDecorationThemeData &in = t.inputDecoration;
    in.filled = false;
    in.fillColor = s.surfaceVariant;
    in.labelStyle = text.bodyLarge.withColor(s.onSurfaceVariant);
    in.floatingLabelStyle = text.bodySmall.withColor(s.onSurfaceVariant);
    in.hintStyle = text.bodyLarge.withColor(s.onSurfaceVariant);
    in.errorStyle = text.bodySmall.withColor(s.error);
    in.contentPadding = {12, 12};
    in.dense = false;
    in.outline = false;
    in.radius = 4;
    in.border = {s.onSurfaceVariant, 1};
    in.focusedBorder = {s.primary, 2};
    in.errorBorder = {s.error, 1};
    in.focusedErrorBorder = {s.error, 2};
    in.disabledBorder = {disabledContent, 1};

    t.chip = {transparent,
              disabledContainer,
              s.secondaryContainer,
              {8, 6},
              {s.outline, 1},
              8,
              text.labelLarge.withColor(s.onSurfaceVariant),
              text.labelLarge.withColor(s.onSecondaryContainer)};
    t.floatingButton = {s.onPrimaryContainer, s.primaryContainer, 6, 6, 16};

    const NavigationThemeData navigation{s.surface,
                                         {},
                                         0,
                                         s.secondaryContainer,
                                         16,
                                         text.labelMedium.withColor(s.onSurface),
                                         text.labelMedium.withColor(s.onSurfaceVariant),
                                         s.onSecondaryContainer,
                                         s.onSurfaceVariant};
    t.navigationRail = navigation;
    t.navigationBar = navigation;
    t.navigationBar.surfaceTint = s.primary;
    t.navigationBar.elevation = 3;

    t.snackBar = {s.inverseSurface, s.error, text.bodyMedium.withColor(s.onInverseSurface), 4, false};
    t.listTile = {0, s.onSurfaceVariant, text.bodyLarge.withColor(s.onSurface),
                  text.bodyMedium.withColor(s.onSurfaceVariant)};
    t.divider = {s.outlineVariant, 1, 16};

    t.popup = {s.surface,
               {s.outlineVariant, 1},
               withAlpha(s.shadow, kThemeShadowAlpha),
               withAlpha(s.shadow, kScrimAlpha),
               12,
               10,
               text.bodyMedium.withColor(s.onSurface),
               s.onSurfaceVariant,
               withAlpha(s.primary, kHoverOverlayAlpha)};
    t.status = {s.primary, s.error, s.primary};
    t.brand = {s.inverseSurface,
               s.inverseSurface,
               s.inverseSurface,
               s.onInverseSurface,
               withAlpha(s.shadow, kThemeShadowAlpha),
               {{s.primary, s.primary}},
               s.primary};
    return t;
}

} // namespace kelza::ui
