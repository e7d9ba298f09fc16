#include "platform/ui/scroll_away_header.h"

#include "platform/ui/color_math.h"
#include "platform/ui/theme_manager.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace kelza::ui {

namespace {

// The shadow of a bar raised one step above the page.
constexpr int kShadowHeight = 4;
constexpr int kHeaderShadowAlpha = 46;
// What a wheel step moves the header by: the lines a scroll area moves, of 20 pixels.
constexpr int kLineHeight = 20;
constexpr int kWheelStep = 120;

// The height a widget asks for at that width, within its limits.
int preferredHeight(const QWidget *widget, int width)
{
    const int wanted = widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
    return qBound(widget->minimumHeight(), wanted, widget->maximumHeight());
}

class BarShadow : public QWidget
{
public:
    explicit BarShadow(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QColor shadow = currentTheme().colorScheme.shadow;
        QLinearGradient fade(0, 0, 0, height());
        fade.setColorAt(0, withAlpha(shadow, kHeaderShadowAlpha));
        fade.setColorAt(1, withAlpha(shadow, 0));
        QPainter(this).fillRect(rect(), fade);
    }
};

} // namespace

ScrollAwayHeader::ScrollAwayHeader(QWidget *header, QWidget *bar, QWidget *body, QWidget *parent)
    : QWidget(parent)
    , m_header(header)
    , m_bar(bar)
    , m_body(body)
    , m_shadow(new BarShadow(this))
{
    m_header->setParent(this);
    m_bar->setParent(this);
    m_body->setParent(this);
    m_body->lower();
    m_shadow->raise();
    m_shadow->hide();
    setFocusPolicy(Qt::NoFocus);
    place();
}

ScrollAwayHeader::~ScrollAwayHeader()
{
    // The pages go after the header: a page scrolling while it goes moves nothing.
    disconnect(m_pageConnection);
}

void ScrollAwayHeader::setScrollArea(QAbstractScrollArea *area)
{
    disconnect(m_pageConnection);
    m_pageBar = area ? area->verticalScrollBar() : nullptr;
    m_lastValue = m_pageBar ? m_pageBar->value() : 0;
    if (m_pageBar)
        m_pageConnection = connect(m_pageBar, &QScrollBar::valueChanged, this, &ScrollAwayHeader::pageScrolled);
    place();
}

int ScrollAwayHeader::headerHeight() const
{
    return preferredHeight(m_header, width());
}

void ScrollAwayHeader::setOffset(int offset)
{
    const int bounded = qBound(0, offset, headerHeight());
    if (bounded == m_offset)
        return;
    m_offset = bounded;
    place();
}

bool ScrollAwayHeader::isPinned() const
{
    return m_offset >= headerHeight();
}

bool ScrollAwayHeader::showsShadow() const
{
    // Something has moved under the bar: the header, or with no header, the page.
    return isPinned() && (m_offset > 0 || (m_pageBar && m_pageBar->value() > 0));
}

void ScrollAwayHeader::place()
{
    const int headerH = headerHeight();
    m_offset = qMin(m_offset, headerH);
    const int barH = preferredHeight(m_bar, width());
    const int barTop = headerH - m_offset;
    m_header->setGeometry(0, -m_offset, width(), headerH);
    m_bar->setGeometry(0, barTop, width(), barH);
    m_body->setGeometry(0, barTop + barH, width(), qMax(0, height() - barTop - barH));
    m_shadow->setGeometry(0, barTop + barH, width(), kShadowHeight);
    m_shadow->setVisible(showsShadow());
}

void ScrollAwayHeader::pageScrolled(int value)
{
    if (m_moving)
        return;
    const int moved = value - m_lastValue;
    // Going down, the header leaves first: the page gives the distance back to it.
    const int taken = moved > 0 ? qMin(moved, headerHeight() - m_offset) : 0;
    if (taken > 0) {
        m_moving = true;
        setOffset(m_offset + taken);
        m_pageBar->setValue(value - taken);
        m_moving = false;
    }
    m_lastValue = m_pageBar->value();
    m_shadow->setVisible(showsShadow());
}

bool ScrollAwayHeader::event(QEvent *event)
{
    // A child's size changed (the header wrapping on a resize, a new bar).
    if (event->type() == QEvent::LayoutRequest)
        place();
    return QWidget::event(event);
}

void ScrollAwayHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void ScrollAwayHeader::wheelEvent(QWheelEvent *event)
{
    // Reached here over the header or the bar, or past the end of the page's own scrolling.
    // Down, the header leaves first, then the page; up, the page goes back to its top first.
    const int pixels = !event->pixelDelta().isNull()
        ? event->pixelDelta().y()
        : event->angleDelta().y() * QApplication::wheelScrollLines() * kLineHeight / kWheelStep;
    const int offsetBefore = m_offset;
    const int pageBefore = m_pageBar ? m_pageBar->value() : 0;
    if (pixels < 0) {
        const int taken = qMin(-pixels, headerHeight() - m_offset);
        setOffset(m_offset + taken);
        if (m_pageBar)
            m_pageBar->setValue(m_pageBar->value() - pixels - taken);
    } else if (pixels > 0) {
        const int pageUp = m_pageBar ? qMin(pixels, m_pageBar->value() - m_pageBar->minimum()) : 0;
        if (pageUp > 0)
            m_pageBar->setValue(m_pageBar->value() - pageUp);
        setOffset(m_offset - (pixels - pageUp));
    }
    event->setAccepted(m_offset != offsetBefore || (m_pageBar && m_pageBar->value() != pageBefore));
}

} // namespace kelza::ui
