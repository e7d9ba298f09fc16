#include "platform/ui/card.h"

#include "platform/ui/color_math.h"
#include "platform/ui/focus_ring.h"
#include "platform/ui/theme_manager.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kelza::ui {

namespace {

constexpr int kCardHoverAlpha = 10;

} // namespace

void paintCardSurface(QPainter &painter, const QRectF &rect, const ThemeData &theme, const BorderSide &border)
{
    const CardThemeData &card = theme.card;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(card.color);
    painter.drawRoundedRect(rect, card.radius, card.radius);
    if (border.visible()) {
        // A whole-pixel line inside the edge, as the toolkit draws a border.
        const qreal w = std::max<qreal>(1, std::round(border.width));
        const QRectF line = rect.adjusted(w / 2, w / 2, -w / 2, -w / 2);
        painter.setPen(QPen(border.color, w));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(line, std::max<qreal>(0, card.radius - w / 2), std::max<qreal>(0, card.radius - w / 2));
    }
    painter.restore();
}

Card::Card(QWidget *parent)
    : QFrame(parent)
{
    keepBorderSpace();
}

BorderSide Card::border() const
{
    const ThemeData &theme = currentTheme();
    return m_border ? m_border(theme) : theme.card.border;
}

void Card::setPadding(QMargins padding)
{
    m_padding = padding;
    keepBorderSpace();
}

void Card::keepBorderSpace()
{
    const BorderSide side = border();
    const int width = side.visible() ? std::max(1, qRound(side.width)) : 0;
    const QMargins margins = m_padding + QMargins(width, width, width, width);
    if (contentsMargins() != margins)
        setContentsMargins(margins);
}

void Card::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        keepBorderSpace();
    QFrame::changeEvent(event);
}

void Card::setClickable(bool clickable)
{
    m_clickable = clickable;
    setAttribute(Qt::WA_Hover, clickable);
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
}

void Card::setBorder(BorderRole border)
{
    m_border = std::move(border);
    keepBorderSpace();
    update();
}

void Card::setTint(ColorRole tint)
{
    m_tint = std::move(tint);
    update();
}

void Card::paintEvent(QPaintEvent *)
{
    const ThemeData &theme = currentTheme();
    QPainter painter(this);
    const BorderSide side = border();
    paintCardSurface(painter, QRectF(rect()), theme, side);
    if (!m_tint.isNull()) {
        const qreal inset = side.visible() ? std::max<qreal>(1, std::round(side.width)) : 0;
        const qreal radius = std::max<qreal>(0, theme.card.radius - inset);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_tint(theme));
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius, radius);
    }
    if (!m_clickable)
        return;
    const qreal radius = theme.card.radius;
    if (underMouse()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(theme.colorScheme.onSurface, kCardHoverAlpha));
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
    if (showsKeyboardFocus(*this))
        paintFocusRing(painter, QRectF(rect()), radius);
}

void Card::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    if (m_clickable && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void Card::keyPressEvent(QKeyEvent *event)
{
    if (m_clickable && isPressKey(*event)) {
        event->accept();
        Q_EMIT clicked();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace kelza::ui
