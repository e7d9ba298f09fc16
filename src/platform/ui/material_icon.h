#pragma once

#include "platform/ui/theme_data.h"

#include <QIcon>
#include <QWidget>

#include <functional>

class QPainter;

namespace kelza::ui {

// The icon font; an icon name written in it ("search", "cloud_off") shapes to one glyph.
inline const QString kMaterialIconsFamily = QStringLiteral("Material Icons");

// The font drawing glyphs `pixelSize` high.
QFont materialIconFont(int pixelSize);

// Draws the glyph named `name`, as large as fits, centred in `rect`. A name ending in
// "_outlined" ("home_outlined") draws the outline of the filled glyph.
void paintMaterialIcon(QPainter &painter, const QRectF &rect, const QString &name, const QColor &color);

// Picks the glyph colour when the icon is painted, so that icons follow theme changes.
using IconColor = std::function<QColor(const ThemeData &theme, QIcon::Mode mode, QIcon::State state)>;

// An icon of any size drawing the named glyph.
QIcon materialIcon(const QString &name, IconColor color);
QIcon materialIcon(const QString &name, const QColor &color);

// A widget showing one glyph, `size` square.
class GlyphIcon : public QWidget
{
    Q_OBJECT

public:
    GlyphIcon(const QString &name, int size, IconColor color, QWidget *parent = nullptr);

    void setName(const QString &name);
    QString name() const { return m_name; }
    void setColor(IconColor color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    int m_size;
    IconColor m_color;
};

} // namespace kelza::ui
