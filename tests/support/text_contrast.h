#pragma once

// Measures, on rendered pixels, whether the texts a window shows read on what is painted
// behind them: each text is rendered with and without its characters; the pixels that change
// are the text, the commonest colour under them the background.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QMenu;
class QWidget;

namespace kelza::test {

// Web contrast rules: body text, and large text (24 px, or 18.66 px bold).
inline constexpr qreal bodyContrastMinimum = 4.5;
inline constexpr qreal largeContrastMinimum = 3.0;

struct TextContrast
{
    QString scene;
    QString what; // the widget's class and text
    QColor text;
    QColor background;
    qreal ratio = 1;
    qreal required = bodyContrastMinimum;
    QString rule; // "body", "large", "accent" or "edge"

    bool passes() const { return ratio + 1e-6 >= required; }
    // "what #text on #background: ratio < required".
    QString failure() const;
};

// Whether a widget is left out of the measure although it holds a text (a sidebar tile
// showing only its glyph).
using SkipText = std::function<bool(QWidget *widget)>;

// Every visible, uncut text of `root`'s widgets (labels, field labels, button texts, snack
// bars), measured on renderings of `root`. Disabled controls are outside the rule.
QList<TextContrast> measureTexts(const QString &scene, QWidget *root, const SkipText &skip = {});

// The texts of a menu's entries, measured on its own renderings.
QList<TextContrast> measureMenu(const QString &scene, QMenu *menu);

// What `root` shows in `area`, measured against the same area after `shown(false)` took it
// away (`shown(true)` puts it back). Glyphs (no `textFont`) are held to the rule of
// graphics, 3:1; texts to the text rules.
TextContrast measureTaken(const QString &scene, const QString &what, QWidget *root, const QRect &area,
                          const std::function<void(bool)> &shown, const std::optional<QFont> &textFont);

// The failing measures of `measures`, one line each.
QStringList contrastFailures(const QList<TextContrast> &measures);

// `window` rendered as it is shown.
QImage render(QWidget *window);

} // namespace kelza::test
