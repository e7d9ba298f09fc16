#include "platform/ui/theme_manager.h"

#include "platform/ui/theme_palette.h"
#include "platform/ui/theme_style.h"
#include "platform/ui/theme_transition.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QPointer>
#include <QToolTip>
#include <QWidget>

namespace kelza::ui {

namespace {

ThemeData themeFromPalette(const QPalette &p)
{
    ColorScheme s;
    s.brightness = p.color(QPalette::Window).lightness() < 128 ? Brightness::Dark : Brightness::Light;
    s.primary = p.color(QPalette::Highlight);
    s.onPrimary = p.color(QPalette::HighlightedText);
    s.secondary = p.color(QPalette::Highlight);
    s.onSecondary = p.color(QPalette::HighlightedText);
    s.error = p.color(QPalette::Highlight);
    s.onError = p.color(QPalette::HighlightedText);
    s.surface = p.color(QPalette::Base);
    s.onSurface = p.color(QPalette::Text);
    s.background = p.color(QPalette::Window);
    s.onBackground = p.color(QPalette::WindowText);
    TextStyle base;
    base.family = QApplication::font().family();
    base.color = s.onSurface;
    TextTheme text;
    for (TextStyle *style :
         {&text.displayLarge, &text.displayMedium, &text.displaySmall, &text.headlineLarge, &text.headlineMedium,
          &text.headlineSmall, &text.titleLarge, &text.titleMedium, &text.titleSmall, &text.bodyLarge, &text.bodyMedium,
          &text.bodySmall, &text.labelLarge, &text.labelMedium, &text.labelSmall})
        *style = base;
    return ThemeData::fromScheme(s, text);
}

// The style draws from the theme the application holds when it paints: applying another is
// a new palette, which repaints every widget.
void applyToApplication(const ThemeData &theme)
{
    detail::AppliedTheme &state = detail::appliedTheme();
    state.theme = theme;
    if (!state.styleSet) {
        QApplication::setStyle(new ThemeStyle);
        state.styleSet = true;
    }
    const QFont font = theme.textTheme.bodyMedium.font();
    if (QApplication::font() != font) {
        QApplication::setFont(font);
        // Until the event loop runs, the toolkit passes a new application font on to no widget:
        // a window made before would keep the default font for itself and the pages put in it.
        QEvent change(QEvent::ApplicationFontChange);
        for (QWidget *window : QApplication::topLevelWidgets())
            QApplication::sendEvent(window, &change);
    }
    const QFont tipFont = theme.textTheme.bodySmall.font();
    if (QToolTip::font() != tipFont)
        QToolTip::setFont(tipFont);
    const QPalette palette = buildPalette(theme);
    QApplication::setPalette(palette);
    // A window keeps the application palette it was created with (its colours count as set
    // on it): each one is given the new palette, which its children inherit. Windows
    // created later start from the application's.
    for (QWidget *window : QApplication::topLevelWidgets())
        window->setPalette(palette);
}

} // namespace

const ThemeData &currentTheme()
{
    detail::AppliedTheme &state = detail::appliedTheme();
    if (!state.theme)
        state.theme = themeFromPalette(QApplication::palette());
    return *state.theme;
}

namespace detail {
AppliedTheme &appliedTheme()
{
    static QPointer<AppliedTheme> state;
    if (!state)
        state = new AppliedTheme(qApp);
    return *state;
}
} // namespace detail

ThemeManager::ThemeManager(QObject *parent)
    : QObject(parent)
    , m_theme(currentTheme())
{ }

void ThemeManager::setTheme(const ThemeData &theme, Transition transition)
{
    if (transition == Transition::Animated) {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && !window->isMinimized() && window->windowType() != Qt::ToolTip &&
                window->windowType() != Qt::Popup)
                ThemeTransition::start(window, kTransitionMs);
        }
    }
    m_theme = theme;
    applyToApplication(m_theme);
    Q_EMIT detail::appliedTheme().changed();
    Q_EMIT themeChanged();
}

} // namespace kelza::ui

namespace kelza {

const Provider<std::shared_ptr<ui::ThemeManager>> themeManagerProvider{
    [](Ref &) { return std::make_shared<ui::ThemeManager>(); }};

} // namespace kelza
