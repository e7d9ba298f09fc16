#pragma once

#include "platform/ui/pressable_button.h"

class QLayout;

namespace kelza::ui {

// A row of widgets pressed as one (a choice in a sheet, the heading of a section that opens
// a page): the children laid out by `setRowLayout` let the pointer through to the row, which
// shows a rounded tint under the pointer and the focus ring when reached by the keyboard. Its
// text (setText) names it for the keyboard and accessibility. It takes the height of what it
// holds, also when that wraps onto more lines.
class PressableRow : public PressableButton
{
    Q_OBJECT

public:
    explicit PressableRow(QWidget *parent = nullptr);

    // Lays the row's content out with `layout`, whose widgets the pointer goes through.
    void setRowLayout(QLayout *layout);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // A row whose content wraps is as tall as that content at its width.
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kelza::ui
