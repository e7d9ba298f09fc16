#pragma once

#include <QWidget>

class QScrollArea;

namespace kelza::ui {

class Button;
class TabBar;

// A tab bar that scrolls sideways when its tabs need more room than it has: an arrow button
// at each end moves the tabs by most of the width shown, a sideways wheel or swipe scrolls
// them, and the tab chosen is brought into view. With room for every tab, no arrow shows.
class ScrollingTabBar : public QWidget
{
    Q_OBJECT

public:
    explicit ScrollingTabBar(TabBar *tabs, QWidget *parent = nullptr);

    TabBar *tabs() const { return m_tabs; }
    Button *backButton() const { return m_back; }
    Button *forwardButton() const { return m_forward; }
    // How far the tabs are scrolled from the start.
    int scrollOffset() const;
    // Whether the tabs need more room than the bar has.
    bool overflows() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void scrollBy(int pixels);
    void bringIntoView(int index);
    void updateArrows();

    TabBar *m_tabs;
    QScrollArea *m_scroll;
    Button *m_back;
    Button *m_forward;
};

} // namespace kelza::ui
