#pragma once

#include "platform/ui/theme_data.h"

#include <QObject>

namespace kelza::ui {

// Holds the current theme and applies it to the application: a palette, one style
// sheet generated from the theme and the application font. Open pages are never
// rebuilt: they are re-polished in place, and a visible window fades from its old
// look to the new one over `kTransitionMs`.
class ThemeManager : public QObject
{
    Q_OBJECT

public:
    enum class Transition { Animated, Immediate };
    static constexpr int kTransitionMs = 200;

    // The application's manager, created on first use and owned by the application.
    // Until a theme is set it holds one derived from the application palette.
    static ThemeManager &instance();

    const ThemeData &theme() const { return m_theme; }
    void setTheme(const ThemeData &theme, Transition transition = Transition::Animated);

Q_SIGNALS:
    void themeChanged();

private:
    explicit ThemeManager(QObject *parent);
    void apply();

    ThemeData m_theme;
    bool m_styleSet = false;
};

// Shorthand for the theme every kit widget paints with.
inline const ThemeData &currentTheme()
{
    return ThemeManager::instance().theme();
}

} // namespace kelza::ui
