#pragma once

#include "platform/ui/theme_data.h"

#include <QColor>
#include <QWidget>

#include <functional>

namespace kelza {

// A pill with an optional icon and a short label. Solid: the pill in `color` with white
// content; otherwise a pale pill (`color` at alpha 28 unless set) with content in `color`.
// Narrower than its text (under a maximum width), it cuts the label with an ellipsis.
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
    QString icon() const { return m_icon; }
    bool isSolid() const { return m_solid; }
    // The colour in the current theme.
    QColor color() const;
    // The label as drawn at the current width.
    QString shownLabel() const;
    // The alpha (0..255) of the pale pill's colour.
    void setPaleAlpha(int alpha);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    ColorRole m_color;
    QString m_icon;
    bool m_solid;
    int m_paleAlpha;
};

} // namespace kelza
