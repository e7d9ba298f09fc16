#pragma once

#include <QAbstractButton>

namespace kelza::ui {

// A button its subclass draws, that the keyboard works as the mouse does: it takes the Tab
// focus, shows the hover, and Enter or Return click it as Space does. The subclass paints the
// focus ring where it shows (showsKeyboardFocus, paintFocusRing), around its own shape.
class PressableButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit PressableButton(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace kelza::ui
