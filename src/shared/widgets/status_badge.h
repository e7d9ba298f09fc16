#pragma once

#include "platform/ui/theme_data.h"

#include <QColor>
#include <QWidget>

#include <functional>

namespace kelza {

// A pill with an optional icon and a short label. Solid: the pill in `color` with white
// content; otherwise a pale pill (`color` at alpha 28) with content in `color`.
class StatusBadge : public QWidget
{
    Q_OBJECT

public:
    // Picks the badge's colour from the theme when it paints.
    using ColorRole = std::function<QColor(const ui::ThemeData &theme)>;

    StatusBadge(const QString &label, const QColor &color, const QString &icon = {}, bool solid = false,
                QWidget *parent = nullptr);
    StatusBadge(const QString &label, ColorRole color, const QString &icon = {}, bool solid = false,
                QWidget *parent = nullptr);

    QString label() const { return m_label; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    ColorRole m_color;
    QString m_icon;
    bool m_solid;
};

} // namespace kelza
