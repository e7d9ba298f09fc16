#pragma once

#include "platform/ui/button.h"

namespace kelza {

class ProviderContainer;

// The back arrow of a page's top bar: shown only while there is somewhere to go back to from
// the page it sits on (a page to close, or the way up of a shell that hides its navigation;
// looked up each time that page is shown or resized, as a shell crossing a width resizes it),
// and going back when clicked.
class BackButton : public ui::Button
{
    Q_OBJECT

public:
    BackButton(ProviderContainer &container, QWidget *page);

    // Shows or hides the arrow and tells whether it is shown (the title beside it moves).
    void setVisible(bool visible) override;
    // Shown also where the router has nowhere to go: the page closes a view of its own.
    void setAlwaysShown(bool shown);

Q_SIGNALS:
    void shownChanged(bool shown);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ProviderContainer &m_container;
    bool m_alwaysShown = false;
};

} // namespace kelza
