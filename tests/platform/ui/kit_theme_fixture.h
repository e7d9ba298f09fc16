#pragma once

// A light theme with the values the kit's tests check against, independent of the
// application's own themes.

#include "platform/ui/theme_data.h"
#include "platform/ui/theme_manager.h"

namespace kelza::ui::testing {

inline TextTheme fixtureTextTheme(const QColor &main)
{
    TextStyle body{QStringLiteral("Inter"), 14, 400, 0, 0, main};
    TextStyle title{QStringLiteral("Manrope"), 22, 700, 0, 0, main};
    TextTheme t;
    t.displayLarge = t.displayMedium = t.displaySmall = title.withSize(36);
    t.headlineLarge = t.headlineMedium = t.headlineSmall = title.withSize(24);
    t.titleLarge = title;
    t.titleMedium = t.titleSmall = title.withSize(16);
    t.bodyLarge = body.withSize(16);
    t.bodyMedium = body;
    t.bodySmall = body.withSize(12);
    t.labelLarge = body.withWeight(600);
    t.labelMedium = t.labelSmall = body.withSize(12).withWeight(600);
    return t;
}

inline ThemeData fixtureTheme(Brightness brightness = Brightness::Light)
{
    const bool light = brightness == Brightness::Light;
    ColorScheme s;
    s.brightness = brightness;
    s.primary = light ? QColor(0x16A34A) : QColor(0x4CC96A);
    s.onPrimary = light ? QColor(Qt::white) : QColor(0x05142A);
    s.secondary = QColor(0x0B2540);
    s.onSecondary = Qt::white;
    s.error = QColor(0xE53E4D);
    s.onError = Qt::white;
    s.surface = light ? QColor(Qt::white) : QColor(0x0B2540);
    s.onSurface = light ? QColor(0x0B2540) : QColor(Qt::white);
    s.background = light ? QColor(Qt::white) : QColor(0x121212);
    s.onBackground = light ? QColor(Qt::black) : QColor(Qt::white);
    ThemeData t = ThemeData::fromScheme(s, fixtureTextTheme(s.onSurface));
    t.scaffoldBackground = light ? QColor(0xF6F7F9) : QColor(0x05142A);
    t.filledButton.background = s.primary;
    t.filledButton.foreground = s.onPrimary;
    t.filledButton.disabledBackground = QColor(0x16, 0xA3, 0x4A, 110);
    t.filledButton.padding = {26, 16};
    t.filledButton.radius = 14;
    t.filledButton.elevation = 0;
    auto &in = t.inputDecoration;
    in.filled = true;
    in.fillColor = QColor(0xF0F2F5);
    in.outline = true;
    in.radius = 14;
    in.contentPadding = {18, 16};
    in.border = {QColor(0x16A34A), 0};
    in.focusedBorder = {QColor(0x16A34A), 1.8};
    in.errorBorder = {QColor(0xE53E4D), 1.4};
    in.focusedErrorBorder = {QColor(0xE53E4D), 1.8};
    return t;
}

inline void useFixtureTheme(Brightness brightness = Brightness::Light)
{
    ThemeManager().setTheme(fixtureTheme(brightness), ThemeManager::Transition::Immediate);
}

} // namespace kelza::ui::testing
