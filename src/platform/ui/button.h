#pragma once

#include <QColor>
#include <QPushButton>

namespace kelza::ui {

class SpinnerClock;
struct ThemeData;
struct ButtonThemeData;

// A themed push button: filled, tonal, outlined, text or icon-only. While busy it is disabled
// and shows a small spinner in place of its label.
class Button : public QPushButton
{
    Q_OBJECT

public:
    enum class Kind { Filled, Outlined, Text, Icon, Tonal };

    explicit Button(Kind kind, const QString &text = {}, QWidget *parent = nullptr);
    // An icon button showing the named glyph, with `tooltip` as its accessible name.
    static Button *icon(const QString &iconName, const QString &tooltip, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    // A glyph before the label (or the whole face of an icon button).
    void setIconName(const QString &name);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

    // Text and icon in `foreground` and the outline in `outline`, in place of the theme's
    // (a button on a dark header); an invalid colour keeps the theme's.
    void setContentColors(const QColor &foreground, const QColor &outline);

    // A filled button in the theme's error colour ("Retirer", "Supprimer").
    void setDanger(bool danger);
    bool isDanger() const { return m_danger; }

    // Whether the keyboard focus ring is drawn now.
    bool showsFocusRing() const { return hasFocus() && m_focusRingShown; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    const ButtonThemeData *style(const ThemeData &theme) const;
    void paintFocusRing(const ThemeData &theme);
    void paintDanger(const ThemeData &theme);

    Kind m_kind;
    bool m_busy = false;
    bool m_focusRingShown = false;
    bool m_danger = false;
    QColor m_foreground;
    QColor m_outline;
    SpinnerClock *m_spinner = nullptr;
};

} // namespace kelza::ui
