#include "platform/ui/style_sheet.h"

#include "platform/ui/color_math.h"

#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kelza::ui {

namespace {

QString css(const QColor &c)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QString px(qreal value)
{
    return QString::number(qRound(value)) + QStringLiteral("px");
}

QString fontDecl(const TextStyle &style)
{
    QString out;
    if (!style.family.isEmpty())
        out += QStringLiteral("font-family: \"%1\"; ").arg(style.family);
    out += QStringLiteral("font-size: %1; font-weight: %2; ").arg(px(style.size)).arg(style.weight);
    return out;
}

QString textDecl(const TextStyle &style)
{
    return fontDecl(style) + QStringLiteral("color: %1; ").arg(css(style.color));
}

QString borderDecl(const BorderSide &side)
{
    if (!side.visible())
        return QStringLiteral("border: none; ");
    return QStringLiteral("border: %1 solid %2; ").arg(px(std::max<qreal>(1, side.width)), css(side.color));
}

// A corner radius no larger than half the height of a box with this padding and text,
// which the style sheet would otherwise refuse to round at all.
qreal clampedRadius(qreal radius, const EdgePadding &padding, const TextStyle &text, qreal borderWidth)
{
    const qreal height = 2 * (padding.vertical + borderWidth) + QFontMetricsF(text.font()).height();
    return std::min(radius, std::floor(height / 2));
}

QString rule(const QString &selector, const QString &body)
{
    return selector + QStringLiteral(" { ") + body + QStringLiteral("}\n");
}

QString buttonRules(const QString &kind, const ButtonThemeData &b)
{
    const QString sel = QStringLiteral("QPushButton[kind=\"%1\"]").arg(kind);
    const QColor hovered =
        b.background.alpha() == 0 ? withAlpha(b.overlay, b.overlay.alpha() / 2) : blend(b.background, b.overlay);
    const QColor pressed = b.background.alpha() == 0 ? b.overlay : blend(b.background, b.overlay);
    QString out;
    // The outline is drawn by the button itself (its width need not be whole pixels);
    // the padding keeps room for it.
    out += rule(sel,
                QStringLiteral("background-color: %1; %2border: none; border-radius: %3; padding: %4 %5; ")
                    .arg(css(b.background), textDecl(b.textStyle.withColor(b.foreground)),
                         px(clampedRadius(b.radius, b.padding, b.textStyle, 0)), px(b.padding.vertical),
                         px(b.padding.horizontal)));
    out += rule(sel + QStringLiteral(":hover"), QStringLiteral("background-color: %1; ").arg(css(hovered)));
    out += rule(sel + QStringLiteral(":pressed"), QStringLiteral("background-color: %1; ").arg(css(pressed)));
    out += rule(
        sel + QStringLiteral(":disabled"),
        QStringLiteral("background-color: %1; color: %2; ").arg(css(b.disabledBackground), css(b.disabledForeground)));
    return out;
}

QString iconButtonRules(const ThemeData &t)
{
    const IconButtonThemeData &i = t.iconButton;
    const QString sel = QStringLiteral("QPushButton[kind=\"icon\"]");
    const int radius = i.iconSize / 2 + 8;
    QString out;
    out += rule(sel,
                QStringLiteral("background-color: transparent; border: none; border-radius: %1; padding: 8px; "
                               "color: %2; ")
                    .arg(px(radius), css(i.iconColor)));
    out += rule(sel + QStringLiteral(":hover"),
                QStringLiteral("background-color: %1; ").arg(css(withAlpha(i.iconColor, 20))));
    out += rule(sel + QStringLiteral(":pressed"),
                QStringLiteral("background-color: %1; ").arg(css(withAlpha(i.iconColor, 31))));
    out += rule(sel + QStringLiteral(":disabled"), QStringLiteral("color: %1; ").arg(css(i.disabledIconColor)));
    return out;
}

QString chipRules(const ThemeData &t)
{
    const ChipThemeData &c = t.chip;
    const QString sel = QStringLiteral("QPushButton[kind=\"chip\"]");
    const qreal radius = clampedRadius(c.radius, c.padding, c.labelStyle, c.border.width);
    QString out;
    out += rule(sel,
                QStringLiteral("background-color: %1; %2%3border-radius: %4; padding: %5 %6; ")
                    .arg(css(c.background), textDecl(c.labelStyle), borderDecl(c.border), px(radius),
                         px(c.padding.vertical), px(c.padding.horizontal)));
    out +=
        rule(sel + QStringLiteral(":hover"),
             QStringLiteral("background-color: %1; ").arg(css(blend(c.background, withAlpha(c.labelStyle.color, 20)))));
    out += rule(sel + QStringLiteral(":checked"),
                QStringLiteral("background-color: %1; color: %2; ")
                    .arg(css(c.selectedColor), css(c.secondaryLabelStyle.color)));
    out += rule(sel + QStringLiteral(":disabled"),
                QStringLiteral("background-color: %1; color: %2; ")
                    .arg(css(c.disabledBackground), css(withAlpha(c.labelStyle.color, 97))));
    return out;
}

QString segmentRules(const ThemeData &t)
{
    // Segments take the outlined button's border and the chip's selected colours.
    const ButtonThemeData &o = t.outlinedButton;
    const ChipThemeData &c = t.chip;
    const QString sel = QStringLiteral("QPushButton[kind=\"segment\"]");
    const BorderSide border{o.border.color, std::max<qreal>(1, o.border.width)};
    const EdgePadding padding{16, 8};
    const qreal radius = clampedRadius(o.radius, padding, t.textTheme.labelLarge, border.width);
    QString out;
    out += rule(
        sel,
        QStringLiteral("background-color: transparent; %1%2border-radius: 0px; padding: %3 %4; ")
            .arg(textDecl(t.textTheme.labelLarge), borderDecl(border), px(padding.vertical), px(padding.horizontal)));
    // Neighbours share one border line.
    out += rule(sel + QStringLiteral("[segment=\"middle\"], ") + sel + QStringLiteral("[segment=\"last\"]"),
                QStringLiteral("border-left: none; "));
    const QString r = px(radius);
    out += rule(sel + QStringLiteral("[segment=\"first\"], ") + sel + QStringLiteral("[segment=\"only\"]"),
                QStringLiteral("border-top-left-radius: %1; border-bottom-left-radius: %1; ").arg(r));
    out += rule(sel + QStringLiteral("[segment=\"last\"], ") + sel + QStringLiteral("[segment=\"only\"]"),
                QStringLiteral("border-top-right-radius: %1; border-bottom-right-radius: %1; ").arg(r));
    out += rule(sel + QStringLiteral(":hover"),
                QStringLiteral("background-color: %1; ").arg(css(withAlpha(t.textTheme.labelLarge.color, 15))));
    out += rule(sel + QStringLiteral(":checked"),
                QStringLiteral("background-color: %1; color: %2; ")
                    .arg(css(c.selectedColor), css(c.secondaryLabelStyle.color)));
    out += rule(sel + QStringLiteral(":disabled"),
                QStringLiteral("color: %1; ").arg(css(withAlpha(t.textTheme.labelLarge.color, 97))));
    return out;
}

QString textStyleRules(const ThemeData &t)
{
    const TextTheme &x = t.textTheme;
    const std::pair<const char *, const TextStyle *> styles[] = {
        {"displayLarge", &x.displayLarge},   {"displayMedium", &x.displayMedium},   {"displaySmall", &x.displaySmall},
        {"headlineLarge", &x.headlineLarge}, {"headlineMedium", &x.headlineMedium}, {"headlineSmall", &x.headlineSmall},
        {"titleLarge", &x.titleLarge},       {"titleMedium", &x.titleMedium},       {"titleSmall", &x.titleSmall},
        {"bodyLarge", &x.bodyLarge},         {"bodyMedium", &x.bodyMedium},         {"bodySmall", &x.bodySmall},
        {"labelLarge", &x.labelLarge},       {"labelMedium", &x.labelMedium},       {"labelSmall", &x.labelSmall},
    };
    QString out;
    for (const auto &[name, style] : styles)
        out += rule(QStringLiteral("*[textStyle=\"%1\"]").arg(QLatin1String(name)), textDecl(*style));
    // Tones come after the styles so that they win over a style's colour.
    out += rule(QStringLiteral("*[tone=\"error\"]"), QStringLiteral("color: %1; ").arg(css(t.colorScheme.error)));
    out += rule(QStringLiteral("*[tone=\"primary\"]"), QStringLiteral("color: %1; ").arg(css(t.colorScheme.primary)));
    return out;
}

QString fieldRules(const ThemeData &t)
{
    const InputDecorationThemeData &in = t.inputDecoration;
    const TextStyle input = t.textTheme.bodyLarge;
    const QColor selection = withAlpha(t.colorScheme.primary, 60);
    QString out;
    // Inputs take their text colour from the palette (the same role): a colour set here
    // would also paint their placeholder, as the text at half opacity, in place of the
    // palette's placeholder role.
    // A bare line edit (search boxes, dialogs) looks like a dense decorated field.
    const QColor fill = in.filled ? in.fillColor : withAlpha(in.fillColor, 0);
    out += rule(QStringLiteral("QLineEdit:!read-only"),
                QStringLiteral("background: %1; %2border-radius: %3; padding: 6px 10px; %4selection-background-color: "
                               "%5; ")
                    .arg(css(fill), borderDecl(in.border.visible() ? in.border : BorderSide{fill, 1}),
                         px(std::min<qreal>(in.radius, 14)), fontDecl(input), css(selection)));
    out += rule(QStringLiteral("QLineEdit:!read-only:focus"), borderDecl(in.focusedBorder));
    // Inside a decorated field the decorator draws the frame: these rules come after the
    // bare ones and repeat their states so that they win.
    out += rule(QStringLiteral("QLineEdit[kind=\"field\"], QLineEdit[kind=\"field\"]:!read-only, "
                               "QLineEdit[kind=\"field\"]:!read-only:focus, QComboBox[kind=\"field\"]"),
                QStringLiteral("background: transparent; border: none; padding: 0px; %1selection-background-color: "
                               "%2; ")
                    .arg(fontDecl(input), css(selection)));
    out += rule(QStringLiteral("QComboBox[kind=\"field\"]::drop-down"), QStringLiteral("border: none; width: 0px; "));
    out += rule(
        QStringLiteral("QComboBox[kind=\"field\"] QAbstractItemView"),
        QStringLiteral("background: %1; %2border: 1px solid %3; selection-background-color: %4; "
                       "selection-color: %5; outline: none; ")
            .arg(css(t.colorScheme.surface), textDecl(input), css(t.divider.color), css(selection), css(input.color)));
    return out;
}

QString chromeRules(const ThemeData &t)
{
    const ColorScheme &s = t.colorScheme;
    QString out;
    out += rule(QStringLiteral("QFrame[kind=\"card\"]"),
                QStringLiteral("background-color: %1; %2border-radius: %3; ")
                    .arg(css(t.card.color), borderDecl(t.card.border), px(t.card.radius)));
    out += rule(QStringLiteral("QToolTip"),
                QStringLiteral("background-color: %1; color: %2; border: none; padding: 4px 8px; %3")
                    .arg(css(s.inverseSurface), css(s.onInverseSurface), fontDecl(t.textTheme.bodySmall)));
    const PopupThemeData &popup = t.popup;
    out += rule(QStringLiteral("QMenu"),
                QStringLiteral("background-color: %1; %2border-radius: %3; padding: 6px; %4")
                    .arg(css(popup.background), borderDecl(popup.border), px(popup.radius), textDecl(popup.itemStyle)));
    // A popup menu keeps a see-through margin where it paints its shadow.
    out += rule(QStringLiteral("QMenu[kind=\"popup\"]"), QStringLiteral("margin: %1; ").arg(px(popup.shadowMargin)));
    out += rule(QStringLiteral("QMenu::item"),
                QStringLiteral("padding: 8px 28px 8px 12px; border-radius: %1; background: transparent; ")
                    .arg(px(std::max<qreal>(0, popup.radius - 4))));
    out += rule(QStringLiteral("QMenu::item:selected"),
                QStringLiteral("background-color: %1; ").arg(css(popup.hoverColor)));
    out += rule(QStringLiteral("QMenu::item:disabled"),
                QStringLiteral("color: %1; ").arg(css(withAlpha(popup.itemStyle.color, 97))));
    out += rule(QStringLiteral("QMenu::icon"), QStringLiteral("padding-left: 12px; "));
    out += rule(QStringLiteral("QMenu::separator"),
                QStringLiteral("height: 1px; margin: 6px 8px; background: %1; ").arg(css(t.divider.color)));
    // Thin scroll bars without arrow buttons, in the theme's line colours.
    const QColor handle = s.outline;
    out += rule(QStringLiteral("QScrollBar:vertical"),
                QStringLiteral("background: transparent; width: 8px; margin: 2px 1px; border: none; "));
    out += rule(QStringLiteral("QScrollBar:horizontal"),
                QStringLiteral("background: transparent; height: 8px; margin: 1px 2px; border: none; "));
    out += rule(QStringLiteral("QScrollBar::handle:vertical"),
                QStringLiteral("background: %1; border-radius: 3px; min-height: 28px; margin: 0px 1px; ")
                    .arg(css(withAlpha(handle, 110))));
    out += rule(QStringLiteral("QScrollBar::handle:horizontal"),
                QStringLiteral("background: %1; border-radius: 3px; min-width: 28px; margin: 1px 0px; ")
                    .arg(css(withAlpha(handle, 110))));
    out += rule(QStringLiteral("QScrollBar::handle:hover, QScrollBar::handle:pressed"),
                QStringLiteral("background: %1; ").arg(css(withAlpha(handle, 180))));
    out += rule(QStringLiteral("QScrollBar::add-line, QScrollBar::sub-line"),
                QStringLiteral("width: 0px; height: 0px; border: none; background: none; "));
    out += rule(QStringLiteral("QScrollBar::add-page, QScrollBar::sub-page"), QStringLiteral("background: none; "));
    const NavigationThemeData &nav = t.navigationRail;
    out += rule(QStringLiteral("QTabBar"), QStringLiteral("qproperty-drawBase: 0; "));
    out += rule(QStringLiteral("QTabBar::tab"),
                QStringLiteral("background: transparent; border: none; border-bottom: 3px solid transparent; padding: "
                               "10px 16px; %1")
                    .arg(textDecl(t.textTheme.titleSmall.withColor(nav.unselectedIconColor))));
    out += rule(QStringLiteral("QTabBar::tab:hover"),
                QStringLiteral("background: %1; ").arg(css(withAlpha(s.primary, 15))));
    out += rule(QStringLiteral("QTabBar::tab:selected"),
                QStringLiteral("color: %1; border-bottom: 3px solid %1; ").arg(css(s.primary)));
    out +=
        rule(QStringLiteral("QDialog[kind=\"dialog\"]"), QStringLiteral("background-color: %1; ").arg(css(s.surface)));
    return out;
}

} // namespace

QString buildStyleSheet(const ThemeData &theme)
{
    QString sheet;
    sheet += buttonRules(QStringLiteral("filled"), theme.filledButton);
    sheet += buttonRules(QStringLiteral("outlined"), theme.outlinedButton);
    sheet += buttonRules(QStringLiteral("text"), theme.textButton);
    sheet += buttonRules(QStringLiteral("tonal"), theme.tonalButton);
    sheet += iconButtonRules(theme);
    sheet += chipRules(theme);
    sheet += segmentRules(theme);
    sheet += fieldRules(theme);
    sheet += chromeRules(theme);
    sheet += textStyleRules(theme);
    return sheet;
}

} // namespace kelza::ui
