#pragma once

#include "platform/ui/color_role.h"
#include "platform/ui/label.h"

#include <QWidget>

namespace kelza {

class ScaledDownLabel;

// A short text on a rounded fill (a rank, a points count, a score): one centred line, shrunk
// to fit rather than cut. No fill when `fill` is null. Colours and font are read from the
// theme when it paints.
class PillText : public QWidget
{
    Q_OBJECT

public:
    PillText(const QString &text, ui::ColorRole fill, ui::TextStylePicker style, qreal radius,
             QWidget *parent = nullptr);

    ScaledDownLabel *label() const { return m_label; }
    // The fill and the text colour in the current theme (an invalid colour without fill).
    QColor fill() const;
    QColor textColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ScaledDownLabel *m_label;
    ui::ColorRole m_fill;
    ui::TextStylePicker m_style;
    qreal m_radius;
};

} // namespace kelza
