/*
 * Paints a band of fixed height in layers clipped to rounded corners: the picture or, without one,
 * the brand gradient and a faint football, then a shade if there is an overlay. The overlay is a
 * child widget, so Qt draws it after the band's own painting, and each resize places it again. A
 * change signalled by the picture only asks for a repaint, which then chooses the layer afresh.
 */
#include "shared/widgets/app_cover.h"

#include "platform/ui/color_math.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/brand_gradient.h"
#include "shared/widgets/network_picture.h"

#include <QPainter>
#include <QPainterPath>

namespace kelza {

namespace {

constexpr int kOverlaySide = 16;
constexpr int kOverlayBottom = 14;
constexpr int kShadeAlpha = 150;
constexpr qreal kFootballSize = 0.35; // kit: allow a share of the cover's height
constexpr int kFootballAlpha = 61; // 24 %
// A cover is never wider than a page's column: its picture is decoded for that width.
constexpr int kWidestCover = AppBreakpoints::pageMaxWidth;

// Runs clockwise from the top edge. Each arcTo takes the square around a corner's whole circle,
// hence the doubled radii, and a sweep of -90 is clockwise in Qt. Nothing here reduces the radii,
// so two on one side must fit in its length together.
QPainterPath roundedShape(const QRectF &r, const CornerRadii &c)
{
    QPainterPath path;
    path.moveTo(r.left() + c.topLeft, r.top());
    path.lineTo(r.right() - c.topRight, r.top());
    path.arcTo(r.right() - 2 * c.topRight, r.top(), 2 * c.topRight, 2 * c.topRight, 90, -90);
    path.lineTo(r.right(), r.bottom() - c.bottomRight);
    path.arcTo(r.right() - 2 * c.bottomRight, r.bottom() - 2 * c.bottomRight, 2 * c.bottomRight, 2 * c.bottomRight, 0,
               -90);
    path.lineTo(r.left() + c.bottomLeft, r.bottom());
    path.arcTo(r.left(), r.bottom() - 2 * c.bottomLeft, 2 * c.bottomLeft, 2 * c.bottomLeft, 270, -90);
    path.lineTo(r.left(), r.top() + c.topLeft);
    path.arcTo(r.left(), r.top(), 2 * c.topLeft, 2 * c.topLeft, 180, -90);
    path.closeSubpath();
    return path;
}

} // namespace

AppCover::AppCover(media::NetworkImageLoader *loader, const std::optional<QString> &url, int height, QWidget *overlay,
                   std::optional<CornerRadii> borderRadius, QWidget *parent)
    : QWidget(parent)
    , m_overlay(overlay)
    , m_radii(borderRadius.value_or(CornerRadii{}))
    , m_picture(new NetworkPicture(loader, url, QSize(kWidestCover, height), std::chrono::milliseconds(0), this))
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (m_overlay)
        m_overlay->setParent(this);
    connect(m_picture, &NetworkPicture::changed, this, qOverload<>(&QWidget::update));
}

bool AppCover::isLoadingPicture() const
{
    return m_picture->isLoading();
}

bool AppCover::showsPicture() const
{
    return m_picture->hasPicture();
}

void AppCover::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeOverlay();
}

void AppCover::placeOverlay()
{
    if (!m_overlay)
        return;
    const int width = qMax(0, this->width() - 2 * kOverlaySide);
    // An overlay whose height does not depend on its width answers -1 here and gets the height of
    // its size hint. In a cover of 400 by 200, an overlay that needs 60 is 368 wide and stands
    // from y = 126 to 186. In a cover lower than 14 the height turns negative and is cut to 0
    // below.
    const int height =
        qMin(m_overlay->heightForWidth(width) > 0 ? m_overlay->heightForWidth(width) : m_overlay->sizeHint().height(),
             this->height() - kOverlayBottom);
    m_overlay->setGeometry(kOverlaySide, this->height() - kOverlayBottom - height, width, qMax(0, height));
}

void AppCover::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    painter.setClipPath(roundedShape(box, m_radii));

    if (m_picture->hasPicture()) {
        m_picture->paintCover(painter, box);
    } else {
        painter.fillRect(box, brandGradient(box));
        // Follows the height alone: a cover 200 high gets a ball 70 across, however wide the band.
        const qreal side = kFootballSize * box.height();
        QRectF ball(0, 0, side, side);
        ball.moveCenter(box.center());
        ui::paintMaterialIcon(painter, ball, QStringLiteral("sports_soccer"),
                              ui::withAlpha(ui::currentTheme().brand.onGradient, kFootballAlpha));
    }

    // Painted last so that it darkens the picture and the gradient alike, from clear at the top to
    // about 59 % (150 of 255) at the bottom.
    if (m_overlay) {
        QLinearGradient shade(box.topLeft(), box.bottomLeft());
        const QColor shadow = ui::currentTheme().colorScheme.shadow;
        shade.setColorAt(0, ui::withAlpha(shadow, 0));
        shade.setColorAt(1, ui::withAlpha(shadow, kShadeAlpha));
        painter.fillRect(box, shade);
    }
}

} // namespace kelza
