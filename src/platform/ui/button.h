#pragma once

#include "platform/ui/color_role.h"

#include <QPushButton>

namespace kelza::ui {

class SpinnerClock;
struct ThemeData;
struct ButtonThemeData;

// Colours that replace the theme's for one button (a red one, a button on a dark header),
// each a role read when the button is painted; a null role keeps the theme's colour.
struct ButtonColors
{
    ColorRole background;
    ColorRole disabledBackground;
    ColorRole foreground; // text and icon
    ColorRole outline;
};

// A themed push button: filled, tonal, outlined, text or icon-only, drawn by the application
// style from the theme. While busy it is disabled and shows a small spinner in place of its label.
// Disabled while it has the keyboard focus, it keeps it rather than hand it to the next control
// (which a key meant for it would press); one reached from the keyboard only
// (setFocusPolicy(Qt::TabFocus)) leaves the focus where it was when clicked.
// A link is a text button set among other texts (a telephone number, an address under its
// label): no space around its text, which starts at its left edge in line with the texts above
// and below it, and is underlined under the pointer.
class Button : public QPushButton
{
    Q_OBJECT

public:
    enum class Kind { Filled, Outlined, Text, Icon, Tonal, Link };

    explicit Button(Kind kind, const QString &text = {}, QWidget *parent = nullptr);
    // An icon button showing the named glyph, with `tooltip` as its accessible name.
    static Button *icon(const QString &iconName, const QString &tooltip, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    // A glyph before the label (or the whole face of an icon button).
    void setIconName(const QString &name);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

    void setColors(ButtonColors colors);
    const ButtonColors &colors() const { return m_colors; }
    // The colours it is painted with: its own, completed for a destructive action.
    ButtonColors paintColors() const;
    // Where the icon and text stand: centred, or at the start of a wide button.
    void setContentAlignment(Qt::Alignment alignment);
    Qt::Alignment contentAlignment() const { return m_alignment; }

    // A destructive action ("Retirer", "Quitter ce groupe", "Refuser"), of any kind, in the
    // theme's error colour: a filled or tonal button on it, an outlined, text, link or icon
    // button with its text, glyph and outline in it. Colours of its own still win.
    void setDanger(bool danger);
    bool isDanger() const { return m_danger; }

    // Whether the keyboard focus ring is drawn now.
    bool showsFocusRing() const { return hasFocus() && m_focusRingShown; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    // Enter and Return click a focused button as Space does, in a dialog or not.
    void keyPressEvent(QKeyEvent *event) override;
    // Disabled while it holds the focus (busy, or its action no longer applies), it keeps it.
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent *event) override;

private:
    const ButtonThemeData *style(const ThemeData &theme) const;
    QColor foreground(const ThemeData &theme, QIcon::Mode mode) const;
    void paintFocusRing(const ThemeData &theme);

    Kind m_kind;
    bool m_busy = false;
    bool m_focusRingShown = false;
    bool m_danger = false;
    ButtonColors m_colors;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    SpinnerClock *m_spinner = nullptr;
};

} // namespace kelza::ui
