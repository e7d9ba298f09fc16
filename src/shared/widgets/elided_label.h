#pragma once

#include "platform/ui/label.h"

namespace kelza {

// One line of text cut with an ellipsis when it does not fit its width; its tool tip shows the
// whole text, as plain text.
class ElidedLabel : public ui::Label
{
    Q_OBJECT

public:
    ElidedLabel(const QString &text, ui::TextStylePicker style, QWidget *parent = nullptr);

    QString fullText() const { return m_fullText; }
    void setFullText(const QString &text);
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void elide();

    QString m_fullText;
};

} // namespace kelza
