#pragma once

#include "platform/ui/color_role.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace kelza {

// A filled dot 10 across and a small label; only as wide as it needs.
class LegendDot : public QWidget
{
    Q_OBJECT

public:
    LegendDot(ui::ColorRole color, const QString &label, QWidget *parent = nullptr);
    QString label() const { return m_label; }
    // The dot's colour in the current theme.
    QColor color() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ui::ColorRole m_color;
    QString m_label;
};

// The legend of a chart: its dots in a row `spacing` apart, wrapping onto more rows when
// narrow.
QWidget *chartLegend(const QList<LegendDot *> &dots, int spacing, QWidget *parent = nullptr);

} // namespace kelza
