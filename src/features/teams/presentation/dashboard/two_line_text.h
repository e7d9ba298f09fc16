#pragma once

#include "platform/ui/label.h"

#include <QStringList>
#include <QWidget>

namespace kelza {

// A plain text on at most two lines in a style of the theme; when it goes on, the second
// line ends with an ellipsis. The whole text is its tool tip.
class TwoLineText : public QWidget
{
    Q_OBJECT

public:
    TwoLineText(const QString &text, ui::TextStylePicker style, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    // The lines shown at `width`.
    QStringList lines(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    // Shows the tool tip as plain text, whatever markup the text holds.
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    ui::TextStylePicker m_style;
};

} // namespace kelza
