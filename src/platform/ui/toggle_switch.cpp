#include "platform/ui/toggle_switch.h"

#include "platform/ui/color_math.h"
#include "platform/ui/focus_ring.h"
#include "platform/ui/keyboard_focus.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/row_text.h"
#include "platform/ui/theme_manager.h"

#include <QPainter>

namespace kelza::ui {

namespace {

constexpr int kTrackWidth = 52;
constexpr int kTrackHeight = 32;
constexpr int kSwitchGap = 16;
constexpr int kSwitchPaddingV = 8;
constexpr int kLeadingIconSize = 24;

} // namespace

Switch::Switch(const QString &title, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(title);
    setCheckable(true);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    onThemeChanged(this, [this] { updateGeometry(); });
    watchKeyboardFocus();
}

bool Switch::focusNextPrevChild(bool next)
{
    return keepsFocusWhileDisabled(*this) || QAbstractButton::focusNextPrevChild(next);
}

void Switch::setSubtitle(const QString &subtitle)
{
    m_subtitle = subtitle;
    updateGeometry();
    update();
}

void Switch::setLeadingIcon(const QString &name, ColorRole color)
{
    m_leadingIcon = name;
    m_leadingColor = std::move(color);
    updateGeometry();
    update();
}

int Switch::leadingWidth() const
{
    return m_leadingIcon.isEmpty() ? 0 : kLeadingIconSize + kSwitchGap;
}

int Switch::heightForWidth(int width) const
{
    if (text().isEmpty())
        return kTrackHeight;
    return qMax(kTrackHeight + 2 * kSwitchPaddingV,
                rowTextHeight(text(), m_subtitle, width - leadingWidth() - kTrackWidth - kSwitchGap) +
                    2 * kSwitchPaddingV);
}

QSize Switch::sizeHint() const
{
    if (text().isEmpty())
        return {kTrackWidth, kTrackHeight};
    const int width = leadingWidth() + 360 + kSwitchGap + kTrackWidth;
    return {width, heightForWidth(width)};
}

QRectF Switch::trackRect() const
{
    return QRectF(width() - kTrackWidth, (height() - kTrackHeight) / 2.0, kTrackWidth, kTrackHeight);
}

bool Switch::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

void Switch::paintEvent(QPaintEvent *)
{
    const ColorScheme &s = currentTheme().colorScheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    const QRectF track = trackRect().adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    QRectF thumb;
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(enabled ? s.primary : withAlpha(s.onSurface, 31));
        painter.drawRoundedRect(track, radius, radius);
        thumb = QRectF(0, 0, 24, 24);
        thumb.moveCenter(QPointF(track.right() - radius, track.center().y()));
        painter.setBrush(enabled ? s.onPrimary : s.surface);
    } else {
        painter.setPen(QPen(enabled ? s.outline : withAlpha(s.onSurface, 31), 2));
        painter.setBrush(enabled ? s.surfaceVariant : withAlpha(s.surfaceVariant, 31));
        painter.drawRoundedRect(track, radius, radius);
        thumb = QRectF(0, 0, 16, 16);
        thumb.moveCenter(QPointF(track.left() + radius, track.center().y()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(enabled ? s.outline : withAlpha(s.onSurface, 97));
    }
    if (underMouse() && enabled)
        thumb.adjust(-2, -2, 2, 2);
    painter.drawEllipse(thumb);
    // The track fills the widget's height: the ring takes the place of its edge.
    if (showsKeyboardFocus(*this))
        paintFocusRing(painter, trackRect(), kTrackHeight / 2.0);
    if (!m_leadingIcon.isEmpty()) {
        const QColor color =
            m_leadingColor.isNull() ? currentTheme().colorScheme.onSurfaceVariant : m_leadingColor.resolve();
        paintMaterialIcon(painter, QRectF(0, (height() - kLeadingIconSize) / 2.0, kLeadingIconSize, kLeadingIconSize),
                          m_leadingIcon, enabled ? color : withAlpha(color, 97));
    }
    if (!text().isEmpty())
        paintRowText(painter, rect().adjusted(leadingWidth(), 0, -(kTrackWidth + kSwitchGap), 0), text(), m_subtitle,
                     enabled);
}

} // namespace kelza::ui
