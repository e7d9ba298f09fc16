#pragma once

#include <QColor>
#include <QWidget>

namespace kelza {

// A pill with an optional icon and a short label. Solid: the pill in `color` with white
// content; otherwise a pale pill (`color` at alpha 28) with content in `color`.
class StatusBadge : public QWidget
{
    Q_OBJECT

public:
    StatusBadge(const QString &label, const QColor &color, const QString &icon = {}, bool solid = false,
                QWidget *parent = nullptr);

    QString label() const { return m_label; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    QColor m_color;
    QString m_icon;
    bool m_solid;
};

} // namespace kelza
