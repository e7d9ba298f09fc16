#pragma once

#include "platform/ui/label.h"

namespace kelza {

// One line of text that is shrunk to fit its width instead of wrapping or being cut,
// never grown past its style's size.
class ScaledDownLabel : public QWidget
{
    Q_OBJECT

public:
    ScaledDownLabel(const QString &text, ui::TextStylePicker style, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    // Left and vertically centred unless set.
    void setAlignment(Qt::Alignment alignment);
    // The font the text is drawn with at the current width.
    QFont shownFont() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    ui::TextStylePicker m_style;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

} // namespace kelza
