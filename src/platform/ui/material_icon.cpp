#include "platform/ui/material_icon.h"

#include "platform/system/fonts.h"
#include "platform/ui/icon_ligatures.h"
#include "platform/ui/theme_manager.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRawFont>
#include <QTransform>

#include <optional>
#include <utility>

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

// The icon font read from its file at kGlyphPixelSize: an icon's glyph is found in its
// ligatures and drawn as it is, which spares matching the family among the system's fonts
// and shaping the name. Names without a ligature are drawn as text.
struct IconFont
{
    QRawFont font;
    IconLigatures ligatures{font};
};

IconFont &iconFont()
{
    static IconFont loaded = [] {
        // Released with the application, before the toolkit's font machinery goes.
        qAddPostRoutine([] { iconFont() = IconFont(); });
        return IconFont{QRawFont(fonts::iconFontFile(), kGlyphPixelSize)};
    }();
    return loaded;
}

// A glyph of the icon font with its text box at kGlyphPixelSize, the origin on its baseline.
struct IconGlyph
{
    QGlyphRun run;
    QRectF box;
};

std::optional<IconGlyph> iconGlyph(const QString &name)
{
    const IconFont &icons = iconFont();
    const std::optional<quint32> glyph = icons.ligatures.glyphFor(name);
    if (!glyph)
        return std::nullopt;
    IconGlyph found;
    found.run.setRawFont(icons.font);
    found.run.setGlyphIndexes({*glyph});
    found.run.setPositions({QPointF(0, 0)});
    const qreal advance = icons.font.advancesForGlyphIndexes(QList<quint32>{*glyph}).value(0).x();
    found.box = QRectF(0, -icons.font.ascent(), advance, icons.font.ascent() + icons.font.descent());
    return found;
}

// The glyph's outline at kGlyphPixelSize, with its text box.
std::pair<QPainterPath, QRectF> glyphOutline(const QString &name)
{
    if (const std::optional<IconGlyph> glyph = iconGlyph(name))
        return {glyph->run.rawFont().pathForGlyph(glyph->run.glyphIndexes().first()), glyph->box};
    const QFont font = materialIconFont(kGlyphPixelSize);
    QPainterPath path;
    path.addText(QPointF(0, 0), font, name);
    const QFontMetricsF metrics(font);
    return {path, QRectF(0, -metrics.ascent(), metrics.horizontalAdvance(name), metrics.height())};
}

// The font has no "_outlined" variants: the outline of the filled glyph stands for them,
// centred by its text box as the filled glyph is.
void paintGlyphOutline(QPainter &painter, const QRectF &rect, const QString &glyph, const QColor &color)
{
    const qreal size = qMin(rect.width(), rect.height());
    const auto [outline, box] = glyphOutline(glyph);
    const QPainterPath path = glyphTransform(rect, qFloor(size), box).map(outline);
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
    painter.setPen(color);
    if (const std::optional<IconGlyph> glyph = iconGlyph(name)) {
        // Where centring its text box in `box` puts the glyph's origin.
        painter.drawGlyphRun(box.center() - glyph->box.center(), glyph->run);
    } else {
        painter.setFont(materialIconFont(kGlyphPixelSize));
        painter.drawText(box, Qt::AlignCenter, name);
    }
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
