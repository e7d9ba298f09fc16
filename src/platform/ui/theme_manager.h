#pragma once

#include "platform/providers/provider.h"
#include "platform/ui/theme_data.h"

#include <QObject>

#include <memory>
#include <optional>

namespace kelza::ui {

// Applies a theme to the application: the theme data that the application style and the kit
// widgets read when they paint, its palette and the application font. Open pages are never
// rebuilt: the new palette repaints them, and a visible window fades from its old look to
// the new one over `kTransitionMs`. The application's manager comes from
// themeManagerProvider; a test applies the theme it needs with one of its own.
class ThemeManager : public QObject
{
    Q_OBJECT

public:
    enum class Transition { Animated, Immediate };
    static constexpr int kTransitionMs = 200;

    explicit ThemeManager(QObject *parent = nullptr);

    // The theme this manager last applied; until then, the application's current one.
    const ThemeData &theme() const { return m_theme; }
    void setTheme(const ThemeData &theme, Transition transition = Transition::Animated);

Q_SIGNALS:
    void themeChanged();

private:
    ThemeData m_theme;
};

// The theme the application paints with, like its palette a property of the
// application: the one a manager last applied, or one derived from the application
// palette before any was.
const ThemeData &currentTheme();

namespace detail {
// The theme the application paints with, kept by the application object (it goes with
// it); it tells every kit widget when it changes.
class AppliedTheme : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    std::optional<ThemeData> theme;
    bool styleSet = false;

Q_SIGNALS:
    void changed();
};
AppliedTheme &appliedTheme();
} // namespace detail

// Calls `slot` on `receiver` after each theme applied to the application, as long as
// `receiver` lives.
template<typename Receiver, typename Slot>
QMetaObject::Connection onThemeChanged(Receiver *receiver, Slot slot)
{
    return QObject::connect(&detail::appliedTheme(), &detail::AppliedTheme::changed, receiver, std::move(slot));
}

} // namespace kelza::ui

namespace kelza {

// The theme manager of the run; the root window applies the system appearance's theme
// through it.
extern const Provider<std::shared_ptr<ui::ThemeManager>> themeManagerProvider;

} // namespace kelza
