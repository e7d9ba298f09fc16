#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

namespace kelza {

// Paints a navigation glyph, named like the material icon set ("home", "home_outlined",
// "people_outline"), as large as fits and centred in `rect`. The icon font has no
// "_outlined" variants: for those, the outline of the filled glyph is drawn, so that an
// entry and its active state stay apart.
void paintNavGlyph(QPainter &painter, const QRectF &rect, const QString &name, const QColor &color);

// A navigation glyph of a fixed size with an optional count badge on its top-right corner.
class NavGlyph : public QWidget
{
    Q_OBJECT

public:
    NavGlyph(const QString &name, int size, QWidget *parent = nullptr);

    void setName(const QString &name);
    QString name() const { return m_name; }
    void setColor(const QColor &color);
    QColor color() const { return m_color; }
    // No badge below 1; "999+" above 999.
    void setBadgeCount(int count);
    int badgeCount() const { return m_badge; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    int m_size;
    QColor m_color;
    int m_badge = 0;
};

} // namespace kelza
