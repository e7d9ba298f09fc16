#pragma once

#include "platform/ui/button.h"

namespace kelza {

class ProviderContainer;

// The back arrow of a page's top bar: shown only while the router can close the page it
// sits on (looked up each time that page is shown), and closing it when clicked.
class BackButton : public ui::Button
{
    Q_OBJECT

public:
    BackButton(ProviderContainer &container, QWidget *page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ProviderContainer &m_container;
};

} // namespace kelza
