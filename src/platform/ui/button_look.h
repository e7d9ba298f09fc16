#pragma once

#include "platform/ui/theme_data.h"

#include <QFont>
#include <QMargins>

class QPainter;
class QStyleOption;
class QStyleOptionButton;
class QWidget;

namespace kelza::ui {

// The kinds of push button the application style draws from the theme.
enum class ButtonKind { None, Filled, Tonal, Outlined, Text, Icon, Chip, Segment, Link };

// The kind a push button asks for with its `kind` property; None for any other widget.
ButtonKind buttonKind(const QWidget *widget);

// What a push button of a kind looks like in a theme and a state.
struct ButtonLook
{
    QColor fill;
    QColor content; // the text
    BorderSide border; // a chip's or segment's edge: part of the button's size
    BorderSide outline; // drawn over the edge of a filled, outlined or text button
    qreal radius = 0;
    QMargins padding; // around the content, inside the border
    QFont font;
    Qt::Alignment alignment = Qt::AlignCenter;
    // A segment rounds only its outer corners and shares its left line with its neighbour.
    bool roundLeft = true;
    bool roundRight = true;
    bool lineLeft = true;
};

// The look of `widget` (a push button of `kind`) in the option's state.
ButtonLook buttonLook(ButtonKind kind, const ThemeData &theme, const QStyleOption &option, const QWidget *widget);

// The text or glyph colour of a disabled button without a fill, dimmed as the theme dims its own.
QColor dimmedButtonContent(const QColor &color);

void paintButtonBevel(QPainter &painter, const QRectF &rect, const ButtonLook &look);
void paintButtonLabel(QPainter &painter, const QStyleOptionButton &option, const ButtonLook &look);
// The size of a button showing the option's text and icon.
QSize buttonSize(const QStyleOptionButton &option, const ButtonLook &look);

} // namespace kelza::ui
