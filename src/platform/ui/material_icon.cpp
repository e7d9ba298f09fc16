#include "platform/ui/material_icon.h"

#include "platform/ui/theme_manager.h"

#include <QFontMetricsF>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTransform>

namespace kelza::ui {

namespace {

class GlyphIconEngine : public QIconEngine
{
public:
    GlyphIconEngine(QString name, IconColor color)
        : m_name(std::move(name))
        , m_color(std::move(color))
    { }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        paintMaterialIcon(*painter, rect, m_name, m_color(currentTheme(), mode, state));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap pixmap(size * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QIconEngine *clone() const override { return new GlyphIconEngine(m_name, m_color); }
    QString iconName() override { return m_name; }

private:
    QString m_name;
    IconColor m_color;
};

const QLatin1String kOutlinedSuffix("_outlined");

// Every icon is drawn from this one size of the font, scaled to its own: one font engine (with
// its shaping tables) serves all sizes instead of one engine loaded for each size drawn.
constexpr int kGlyphPixelSize = 24;

// Maps the glyph's text box at kGlyphPixelSize onto the square of `size` centred in `rect`.
QTransform glyphTransform(const QRectF &rect, qreal size, const QRectF &box)
{
    const qreal scale = size / kGlyphPixelSize;
    return QTransform::fromTranslate(-box.center().x(), -box.center().y()) * QTransform::fromScale(scale, scale) *
        QTransform::fromTranslate(rect.center().x(), rect.center().y());
}

// The font has no "_outlined" variants: the outline of the filled glyph stands for them,
// centred by its text box as the filled glyph is.
void paintGlyphOutline(QPainter &painter, const QRectF &rect, const QString &glyph, const QColor &color)
{
    const qreal size = qMin(rect.width(), rect.height());
    const QFont font = materialIconFont(kGlyphPixelSize);
    QPainterPath path;
    path.addText(QPointF(0, 0), font, glyph);
    const QFontMetricsF metrics(font);
    const QRectF box(0, -metrics.ascent(), metrics.horizontalAdvance(glyph), metrics.height());
    path = glyphTransform(rect, qFloor(size), box).map(path);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(path, QPen(color, qMax(1.0, size / 18.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.restore();
}

} // namespace

QFont materialIconFont(int pixelSize)
{
    QFont font(kMaterialIconsFamily);
    font.setPixelSize(qMax(1, pixelSize));
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

void paintMaterialIcon(QPainter &painter, const QRectF &rect, const QString &name, const QColor &color)
{
    if (name.endsWith(kOutlinedSuffix)) {
        paintGlyphOutline(painter, rect, name.chopped(kOutlinedSuffix.size()), color);
        return;
    }
    const int size = qFloor(qMin(rect.width(), rect.height()));
    if (size <= 0)
        return;
    // The rectangle in the glyph's own size, centred on the origin.
    const qreal scale = qreal(kGlyphPixelSize) / size;
    const QRectF box(-rect.width() * scale / 2, -rect.height() * scale / 2, rect.width() * scale,
                     rect.height() * scale);
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setTransform(glyphTransform(rect, size, QRectF()), true);
    painter.setFont(materialIconFont(kGlyphPixelSize));
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, name);
    painter.restore();
}

QIcon materialIcon(const QString &name, IconColor color)
{
    return QIcon(new GlyphIconEngine(name, std::move(color)));
}

QIcon materialIcon(const QString &name, const QColor &color)
{
    return materialIcon(name, [color](const ThemeData &, QIcon::Mode, QIcon::State) { return color; });
}

GlyphIcon::GlyphIcon(const QString &name, int size, IconColor color, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
    , m_size(size)
    , m_color(std::move(color))
{
    setFixedSize(size, size);
}

void GlyphIcon::setName(const QString &name)
{
    m_name = name;
    update();
}

void GlyphIcon::setColor(IconColor color)
{
    m_color = std::move(color);
    update();
}

QSize GlyphIcon::sizeHint() const
{
    return {m_size, m_size};
}

void GlyphIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintMaterialIcon(painter, rect(), m_name,
                      m_color(currentTheme(), isEnabled() ? QIcon::Normal : QIcon::Disabled, QIcon::Off));
}

} // namespace kelza::ui
