#pragma once

#include "platform/ui/theme_data.h"

#include <QColor>

#include <concepts>
#include <functional>
#include <utility>

namespace kelza::ui {

// A colour named by where the theme keeps it ("the error colour", "the text on the brand's
// gradient"), read from the theme each time it is painted, so that a widget follows a theme
// change without being told. A colour that is the same in every theme (a network's own
// colour) is a fixed role.
class ColorRole
{
public:
    ColorRole() = default;
    template<typename Pick>
    requires std::is_invocable_r_v<QColor, Pick, const ThemeData &> ColorRole(Pick pick)
        : m_pick(std::move(pick))
    { }

    static ColorRole fixed(const QColor &color)
    {
        return ColorRole([color](const ThemeData &) { return color; });
    }
    // The colour the theme keeps for a state or an outcome: ColorRole::status(&StatusColors::warning).
    static ColorRole status(QColor StatusColors::*member)
    {
        return ColorRole([member](const ThemeData &theme) { return theme.status.*member; });
    }

    // No role: the widget keeps the theme's own colour.
    bool isNull() const { return !m_pick; }
    QColor operator()(const ThemeData &theme) const { return m_pick ? m_pick(theme) : QColor(); }
    // The colour in the theme the application paints with now.
    QColor resolve() const;

private:
    std::function<QColor(const ThemeData &)> m_pick;
};

// An edge named by where the theme keeps its colour and width, read when painting; empty: none.
using BorderRole = std::function<BorderSide(const ThemeData &theme)>;

} // namespace kelza::ui
