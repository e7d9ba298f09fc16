#pragma once

#include "platform/ui/color_role.h"

#include <QFrame>

class QPainter;

namespace kelza::ui {

// The theme's card: its colour, corner radius and border, read when it is painted, with 16 of
// inner margin inside the border. A clickable card takes the Tab focus, shows a hover tint and
// the focus ring while the focus came from the keyboard, and emits clicked() on a click and on
// Enter, Return or Space.
class Card : public QFrame
{
    Q_OBJECT

public:
    explicit Card(QWidget *parent = nullptr);
    void setClickable(bool clickable);
    bool isClickable() const { return m_clickable; }
    // The card's edge in place of the theme's card border.
    void setBorder(BorderRole border);
    // The space between the border and the content (16 on every side unless set).
    void setPadding(QMargins padding);
    // A colour laid over the card's surface, inside its border (none unless set): the tint
    // that sets a card apart from its neighbours, such as an unread one.
    void setTint(ColorRole tint);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    BorderSide border() const;
    // The content stands inside the border, as wide as the theme draws it.
    void keepBorderSpace();

    bool m_clickable = false;
    BorderRole m_border;
    ColorRole m_tint;
    QMargins m_padding{16, 16, 16, 16};
};

// Paints the theme's card surface (colour, radius and `border`) over `rect`.
void paintCardSurface(QPainter &painter, const QRectF &rect, const ThemeData &theme, const BorderSide &border);

} // namespace kelza::ui
