#pragma once

#include <QScrollArea>

namespace kelza::ui {

// A scroll area that follows the keyboard focus only where the keyboard moves it (Tab,
// Shift+Tab): a control that is disabled or hidden while it holds the focus hands it on
// through the same path, and the area then stays where the user scrolled it (a button
// disabled while its action runs, far from the next control that takes the focus). What its
// scrolling brings under a pointer that stays still shows its hover (followPointerOnScroll).
class SteadyScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit SteadyScrollArea(QWidget *parent = nullptr);

protected:
    bool focusNextPrevChild(bool next) override;
};

} // namespace kelza::ui
