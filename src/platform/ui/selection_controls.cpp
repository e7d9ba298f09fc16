#include "platform/ui/selection_controls.h"

#include "platform/ui/color_math.h"
#include "platform/ui/focus_ring.h"
#include "platform/ui/row_text.h"
#include "platform/ui/selection_indicators.h"
#include "platform/ui/theme_manager.h"

#include <QPainter>

namespace kelza::ui {

namespace {

constexpr int kIndicatorBox = 40; // the touch area around the indicator
constexpr int kControlGap = 8;
constexpr int kControlPaddingV = 8;

int textWidth(int rowWidth)
{
    return qMax(1, rowWidth - kIndicatorBox - kControlGap);
}

int controlRowHeight(const QString &title, const QString &subtitle, int width)
{
    return qMax(kIndicatorBox + 2 * kControlPaddingV / 2,
                rowTextHeight(title, subtitle, textWidth(width)) + 2 * kControlPaddingV);
}

QSize rowSizeHint(const QString &title, const QString &subtitle)
{
    const int width = kIndicatorBox + kControlGap + 360;
    return {width, controlRowHeight(title, subtitle, width)};
}

QRectF indicatorRect(const QRect &row, qreal side)
{
    QRectF box(0, 0, side, side);
    box.moveCenter(QPointF(row.left() + kIndicatorBox / 2.0, row.center().y() + 0.5));
    return box;
}

// The halo around the indicator: tinted under the mouse, ringed when the keyboard brought
// the focus to the row.
void paintHalo(QPainter &painter, const QWidget &row, const QColor &color)
{
    const QRectF halo = indicatorRect(row.rect(), kIndicatorBox);
    if (row.underMouse() && row.isEnabled()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(color, 20));
        painter.drawEllipse(halo);
    }
    if (showsKeyboardFocus(row))
        paintFocusRing(painter, halo, halo.height() / 2);
}

QRect textRect(const QRect &row)
{
    return row.adjusted(kIndicatorBox + kControlGap, 0, 0, 0);
}

} // namespace

CheckBox::CheckBox(const QString &title, QWidget *parent)
    : QCheckBox(title, parent)
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    onThemeChanged(this, [this] { updateGeometry(); });
}

void CheckBox::setSubtitle(const QString &subtitle)
{
    m_subtitle = subtitle;
    updateGeometry();
    update();
}

QSize CheckBox::sizeHint() const
{
    return rowSizeHint(text(), m_subtitle);
}

QSize CheckBox::minimumSizeHint() const
{
    return {kIndicatorBox, kIndicatorBox};
}

int CheckBox::heightForWidth(int width) const
{
    return controlRowHeight(text(), m_subtitle, width);
}

bool CheckBox::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

void CheckBox::paintEvent(QPaintEvent *)
{
    const ColorScheme &s = currentTheme().colorScheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool on = checkState() != Qt::Unchecked;
    paintHalo(painter, *this, on ? s.primary : s.onSurface);

    paintCheckIndicator(painter, indicatorRect(rect(), kSelectionIndicatorSize), checkState(), isEnabled());
    paintRowText(painter, textRect(rect()), text(), m_subtitle, isEnabled());
}

RadioButton::RadioButton(const QString &title, QWidget *parent)
    : QRadioButton(title, parent)
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    onThemeChanged(this, [this] { updateGeometry(); });
}

void RadioButton::setSubtitle(const QString &subtitle)
{
    m_subtitle = subtitle;
    updateGeometry();
    update();
}

QSize RadioButton::sizeHint() const
{
    return rowSizeHint(text(), m_subtitle);
}

QSize RadioButton::minimumSizeHint() const
{
    return {kIndicatorBox, kIndicatorBox};
}

int RadioButton::heightForWidth(int width) const
{
    return controlRowHeight(text(), m_subtitle, width);
}

bool RadioButton::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

void RadioButton::paintEvent(QPaintEvent *)
{
    const ColorScheme &s = currentTheme().colorScheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintHalo(painter, *this, isChecked() ? s.primary : s.onSurface);
    paintRadioIndicator(painter, indicatorRect(rect(), kSelectionIndicatorSize), isChecked(), isEnabled());
    paintRowText(painter, textRect(rect()), text(), m_subtitle, isEnabled());
}

} // namespace kelza::ui
