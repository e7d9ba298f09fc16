/*
 * Maps a theme onto the roles of a QPalette: setColor() without a group fills the active, inactive
 * and disabled groups alike, and a last pass then fades the text roles for disabled widgets only.
 */
#include "platform/ui/theme_palette.h"

#include "platform/ui/color_math.h"

namespace kelza::ui {

QPalette buildPalette(const ThemeData &theme)
{
    const ColorScheme &s = theme.colorScheme;
    const QColor text = theme.textTheme.bodyLarge.color;
    // An alpha of 97 out of 255 is about 38 % opacity.
    const QColor disabledText = withAlpha(text, 97);

    QPalette p;
    p.setColor(QPalette::Window, theme.scaffoldBackground);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, s.surface);
    p.setColor(QPalette::AlternateBase, s.surfaceVariant);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, s.surface);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, s.onError);
    p.setColor(QPalette::Highlight, s.primary);
    p.setColor(QPalette::HighlightedText, s.onPrimary);
    p.setColor(QPalette::Link, s.primary);
    p.setColor(QPalette::LinkVisited, s.primary);
    p.setColor(QPalette::PlaceholderText, theme.inputDecoration.hintStyle.color);
    p.setColor(QPalette::ToolTipBase, s.inverseSurface);
    p.setColor(QPalette::ToolTipText, s.onInverseSurface);
    p.setColor(QPalette::Light, s.surface);
    p.setColor(QPalette::Midlight, theme.divider.color);
    p.setColor(QPalette::Mid, theme.divider.color);
    p.setColor(QPalette::Dark, s.outline);
    p.setColor(QPalette::Shadow, s.shadow);
    // This loop has to stay after the calls above: run earlier, its disabled colours would be
    // overwritten by the ones set for every group.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabledText);
    return p;
}

} // namespace kelza::ui
