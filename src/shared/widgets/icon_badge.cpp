#include "shared/widgets/icon_badge.h"

#include "platform/ui/color_math.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"

#include <QPainter>

namespace kelza {

namespace {

constexpr int kIconBadgeTintAlpha = 28;
constexpr qreal kGlyphShare = 0.45;

} // namespace

IconBadge::IconBadge(const QString &iconName, int diameter, QWidget *parent)
    : QWidget(parent)
    , m_iconName(iconName)
{
    setFixedSize(diameter, diameter);
}

void IconBadge::paintEvent(QPaintEvent *)
{
    const QColor primary = ui::currentTheme().colorScheme.primary;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::withAlpha(primary, kIconBadgeTintAlpha));
    painter.drawEllipse(rect());
    const qreal glyph = width() * kGlyphShare;
    const QRectF glyphRect((width() - glyph) / 2, (height() - glyph) / 2, glyph, glyph);
    ui::paintMaterialIcon(painter, glyphRect, m_iconName, primary);
}

} // namespace kelza
