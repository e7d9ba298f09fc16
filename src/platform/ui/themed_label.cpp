#include "platform/ui/themed_label.h"

#include "platform/ui/theme_manager.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace kelza::ui {

ThemedLabel::ThemedLabel(const QString &text, StylePicker style, QWidget *parent)
    : QLabel(parent)
    , m_style(std::move(style))
{
    setTextFormat(Qt::PlainText);
    setText(text);
    setFont(shownStyle().font());
}

TextStyle ThemedLabel::shownStyle() const
{
    return m_style(currentTheme());
}

void ThemedLabel::changeEvent(QEvent *event)
{
    // A new theme may set this style in another size or weight; its colour is read when painting.
    if (event->type() == QEvent::PaletteChange) {
        const QFont styled = shownStyle().font();
        if (styled != font())
            setFont(styled);
    }
    QLabel::changeEvent(event);
}

void ThemedLabel::paintEvent(QPaintEvent *event)
{
    const QColor color = shownStyle().color;
    if (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)) {
        // A selectable text is drawn by the label's text control, in the palette's colour.
        if (palette().color(QPalette::WindowText) != color) {
            // Only this role is the label's own: the others still follow its parent's.
            QPalette own;
            own.setColor(QPalette::WindowText, color);
            setPalette(own);
        }
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const int m = margin();
    const QRect box = contentsRect().adjusted(m, m, -m, -m);
    int flags = QStyle::visualAlignment(layoutDirection(), alignment());
    if (wordWrap())
        flags |= Qt::TextWordWrap;
    painter.setPen(color);
    painter.drawText(box, flags, text());
}

} // namespace kelza::ui
