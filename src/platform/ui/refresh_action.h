#pragma once

#include <QAction>

#include <functional>

class QPushButton;

namespace kelza::ui {

// Pull-to-refresh on the desktop: F5 while the focus is inside `page`, and a toolbar
// button, both running the same refresh (which invalidates the page's provider).
class RefreshAction : public QAction
{
    Q_OBJECT

public:
    RefreshAction(QWidget *page, std::function<void()> refresh);
    // A refresh icon button for the page's toolbar, triggering this action.
    QPushButton *createButton(QWidget *parent = nullptr);

private:
    std::function<void()> m_refresh;
};

} // namespace kelza::ui
