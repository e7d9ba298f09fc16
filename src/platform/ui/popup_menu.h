#pragma once

#include <QMenu>

namespace kelza::ui {

// A menu drawn as a raised panel of the theme: rounded corners, the popup colours and a
// soft shadow in a see-through margin around the panel.
class PopupMenu : public QMenu
{
    Q_OBJECT

public:
    explicit PopupMenu(QWidget *parent = nullptr);

    // The see-through margin around the panel; popup() places the window, so a caller
    // aligning the panel itself moves by this much.
    static int shadowMargin();

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kelza::ui
