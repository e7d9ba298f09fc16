#include "features/home/presentation/widgets/nav_glyph.h"

#include "platform/ui/count_badge.h"
#include "platform/ui/material_icon.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace kelza {

namespace {

const QLatin1String outlinedSuffix("_outlined");
// The badge overhangs the glyph's corner by this much, so the glyph widget leaves room for it.
constexpr int badgeOverhang = 10;

void paintOutline(QPainter &painter, const QRectF &rect, const QString &glyph, const QColor &color)
{
    const qreal size = qMin(rect.width(), rect.height());
    const QFont font = ui::materialIconFont(qFloor(size));
    QPainterPath path;
    path.addText(QPointF(0, 0), font, glyph);
    // Centred by its text box, as the filled glyph is, not by its ink.
    const QFontMetricsF metrics(font);
    const QRectF box(0, -metrics.ascent(), metrics.horizontalAdvance(glyph), metrics.height());
    path.translate(rect.center() - box.center());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(path, QPen(color, qMax(1.0, size / 14.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.restore();
}

} // namespace

void paintNavGlyph(QPainter &painter, const QRectF &rect, const QString &name, const QColor &color)
{
    if (name.endsWith(outlinedSuffix))
        paintOutline(painter, rect, name.chopped(outlinedSuffix.size()), color);
    else
        ui::paintMaterialIcon(painter, rect, name, color);
}

NavGlyph::NavGlyph(const QString &name, int size, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
    , m_size(size)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NavGlyph::setName(const QString &name)
{
    m_name = name;
    update();
}

void NavGlyph::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void NavGlyph::setBadgeCount(int count)
{
    m_badge = count;
    update();
}

QSize NavGlyph::sizeHint() const
{
    return {m_size + badgeOverhang, m_size + badgeOverhang / 2};
}

void NavGlyph::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF glyph(badgeOverhang / 2.0, badgeOverhang / 2.0, m_size, m_size);
    paintNavGlyph(painter, glyph, m_name, m_color);
    if (m_badge > 0)
        ui::paintCountBadge(painter, QPointF(glyph.right() + badgeOverhang / 2.0, 0), m_badge);
}

} // namespace kelza
