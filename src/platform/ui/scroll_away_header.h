#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractScrollArea;
class QScrollBar;

namespace kelza::ui {

// A page whose header scrolls away above a bar that then stays pinned at the top (a
// record's identity above its tabs), over a body whose pages scroll on their own.
//
// Scrolling the page shown down first moves the header away, then the page; scrolling up
// past the page's top, or over the header, brings the header back. The body always fills
// the height below the bar, so every line of a page can be reached, and the header keeps
// its place when another page is shown. Once the header is gone, the bar casts a shadow
// over the page moving under it. The bar should paint the page's background.
class ScrollAwayHeader : public QWidget
{
    Q_OBJECT

public:
    ScrollAwayHeader(QWidget *header, QWidget *bar, QWidget *body, QWidget *parent = nullptr);
    ~ScrollAwayHeader() override;

    // The scroll area of the body's page now shown, whose scrolling moves the header;
    // null when the page does not scroll.
    void setScrollArea(QAbstractScrollArea *area);

    // How far the header has moved away: from 0 (all of it shown) to its height (gone).
    int offset() const { return m_offset; }
    void setOffset(int offset);
    int headerHeight() const;
    // The header is gone, the bar pinned at the top with its shadow.
    bool isPinned() const;
    bool showsShadow() const;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void place();
    void pageScrolled(int value);

    QWidget *m_header;
    QWidget *m_bar;
    QWidget *m_body;
    QWidget *m_shadow;
    QPointer<QScrollBar> m_pageBar;
    QMetaObject::Connection m_pageConnection;
    int m_offset = 0;
    int m_lastValue = 0;
    bool m_moving = false;
};

} // namespace kelza::ui
