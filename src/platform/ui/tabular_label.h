#pragma once

#include "platform/ui/label.h"

#include <QWidget>

namespace kelza::ui {

// One line of text in a text style of the theme whose digits stand in cells as wide as the
// widest digit, so that a number that changes (a running clock) neither moves nor resizes.
// Other characters keep their own width.
class TabularLabel : public QWidget
{
    Q_OBJECT

public:
    TabularLabel(const QString &text, TextStylePicker style, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyFont();
    int digitWidth() const;
    int charWidth(QChar character) const;

    QString m_text;
    TextStylePicker m_style;
};

} // namespace kelza::ui
