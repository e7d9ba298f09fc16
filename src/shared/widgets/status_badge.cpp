/*
 * Draws a small status pill with an optional icon and a label cut to fit. The size hint, the shown
 * label and the painting all use one font function and the same paddings, so a change to the
 * horizontal layout has to be made in all three. The colour is held as a function of the theme and
 * evaluated when needed.
 */
#include "shared/widgets/status_badge.h"

#include "platform/ui/color_math.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>

namespace kelza {

namespace {

constexpr qreal kStatusRadius = AppRadius::pill;
constexpr int kPaddingX = AppSpacing::grid;
constexpr int kPaddingY = AppSpacing::xxs;
constexpr int kStatusIconSize = AppIconSize::badge;
constexpr int kStatusIconGap = AppSpacing::xxs;
constexpr int kPaleAlpha = 28;

// Works on a copy of the theme's small label style, fetched at each call, so a theme change is
// picked up without a cached font.
QFont statusLabelFont()
{
    ui::TextStyle style = ui::currentTheme().textTheme.labelSmall;
    style.size = 11.5;
    style.weight = 700;
    style.letterSpacing = 0.2;
    return style.font();
}

} // namespace

// Wraps the fixed colour in a function that ignores the theme, so the rest of the class handles a
// single kind of colour.
StatusBadge::StatusBadge(const QString &label, const QColor &color, const QString &icon, bool solid, QWidget *parent)
    : StatusBadge(
          label, [color](const ui::ThemeData &) { return color; }, icon, solid, parent)
{ }

StatusBadge::StatusBadge(const QString &label, ColorRole color, const QString &icon, bool solid, QWidget *parent)
    : QWidget(parent)
    , m_label(label)
    , m_color(std::move(color))
    , m_icon(icon)
    , m_solid(solid)
    , m_paleAlpha(kPaleAlpha)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The full label, even when the drawn one is cut.
    setAccessibleName(label);
    // The font comes from the theme, so the size hint may change as well as the colours: the
    // layout is told first, then a repaint is asked for.
    ui::onThemeChanged(this, [this] {
        updateGeometry();
        update();
    });
}

QColor StatusBadge::color() const
{
    return m_color(ui::currentTheme());
}

// Has no visible effect on a solid badge, whose painting does not read the alpha.
void StatusBadge::setPaleAlpha(int alpha)
{
    m_paleAlpha = alpha;
    update();
}

QString StatusBadge::shownLabel() const
{
    // The text's left edge, computed as in paintEvent. The extra 1 in the width below gives the
    // text some slack, so at the size hint the whole label fits.
    const qreal x = kPaddingX + (m_icon.isEmpty() ? 0 : kStatusIconSize + kStatusIconGap);
    return QFontMetricsF(statusLabelFont()).elidedText(m_label, Qt::ElideRight, width() - x - kPaddingX + 1);
}

// Measured on the uncut label and rounded up, so 61.3 asks for 62; rounding down could cut the
// last letters.
QSize StatusBadge::sizeHint() const
{
    const QFontMetricsF metrics(statusLabelFont());
    qreal width = 2 * kPaddingX + metrics.horizontalAdvance(m_label);
    if (!m_icon.isEmpty())
        width += kStatusIconSize + kStatusIconGap;
    const qreal height = 2 * kPaddingY + qMax<qreal>(metrics.height(), m_icon.isEmpty() ? 0 : kStatusIconSize);
    return {qCeil(width), qCeil(height)};
}

void StatusBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    // Limits the pill radius to half the height, which makes the ends half circles.
    const qreal radius = qMin(kStatusRadius, box.height() / 2);
    const QColor color = this->color();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_solid ? color : ui::withAlpha(color, m_paleAlpha));
    painter.drawRoundedRect(box, radius, radius);

    // On a solid status colour the text takes the colour the scheme sets on its error colour.
    const QColor content = m_solid ? ui::currentTheme().colorScheme.onError : color;
    qreal x = kPaddingX;
    if (!m_icon.isEmpty()) {
        ui::paintMaterialIcon(painter,
                              QRectF(x, (box.height() - kStatusIconSize) / 2, kStatusIconSize, kStatusIconSize), m_icon,
                              content);
        x += kStatusIconSize + kStatusIconGap;
    }
    painter.setFont(statusLabelFont());
    painter.setPen(content);
    // The same width as the one shownLabel cuts to, including the extra 1.
    painter.drawText(QRectF(x, 0, box.width() - x - kPaddingX + 1, box.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     shownLabel());
}

} // namespace kelza
