#include "platform/ui/scrolling_tab_bar.h"

#include "platform/ui/button.h"
#include "platform/ui/tab_bar.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>

namespace kelza::ui {

namespace {

// Room kept beside a tab brought into view, so that the next one shows it is there.
constexpr int kRevealMargin = 24;

// The tabs' window: as high as the tabs, as wide as there is room.
class TabsWindow : public QScrollArea
{
public:
    QSize sizeHint() const override { return widget()->sizeHint(); }
    QSize minimumSizeHint() const override { return {0, widget()->sizeHint().height()}; }
};

Button *arrow(const QString &glyph, const QString &name)
{
    Button *button = Button::icon(glyph, name);
    button->setFocusPolicy(Qt::NoFocus);
    button->hide();
    return button;
}

} // namespace

ScrollingTabBar::ScrollingTabBar(TabBar *tabs, QWidget *parent)
    : QWidget(parent)
    , m_tabs(tabs)
    , m_scroll(new TabsWindow)
    , m_back(arrow(QStringLiteral("chevron_left"), QStringLiteral("Onglets précédents")))
    , m_forward(arrow(QStringLiteral("chevron_right"), QStringLiteral("Onglets suivants")))
{
    m_tabs->setUsesScrollButtons(false);
    m_tabs->setExpanding(false);
    m_scroll->setWidget(m_tabs);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_back, 0, Qt::AlignVCenter);
    row->addWidget(m_scroll, 1);
    row->addWidget(m_forward, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    const auto step = [this] { return qMax(1, m_scroll->viewport()->width() * 2 / 3); };
    connect(m_back, &QPushButton::clicked, this, [this, step] { scrollBy(-step()); });
    connect(m_forward, &QPushButton::clicked, this, [this, step] { scrollBy(step()); });
    connect(m_tabs, &QTabBar::currentChanged, this, &ScrollingTabBar::bringIntoView);
    connect(m_tabs, &TabBar::tabsLaidOut, this, [this] {
        m_scroll->updateGeometry();
        updateArrows();
    });
    QScrollBar *sideways = m_scroll->horizontalScrollBar();
    connect(sideways, &QScrollBar::valueChanged, this, &ScrollingTabBar::updateArrows);
    // Another room for the tabs (a resize, tabs added): the tab chosen stays in view.
    connect(sideways, &QScrollBar::rangeChanged, this, [this] {
        updateArrows();
        bringIntoView(m_tabs->currentIndex());
    });
}

int ScrollingTabBar::scrollOffset() const
{
    return m_scroll->horizontalScrollBar()->value();
}

bool ScrollingTabBar::overflows() const
{
    return m_tabs->minimumSizeHint().width() > width();
}

QSize ScrollingTabBar::sizeHint() const
{
    return {m_tabs->sizeHint().width(), minimumSizeHint().height()};
}

QSize ScrollingTabBar::minimumSizeHint() const
{
    const QSize arrows = m_back->sizeHint();
    return {2 * arrows.width(), qMax(m_tabs->sizeHint().height(), arrows.height())};
}

void ScrollingTabBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateArrows();
}

void ScrollingTabBar::scrollBy(int pixels)
{
    QScrollBar *sideways = m_scroll->horizontalScrollBar();
    sideways->setValue(sideways->value() + pixels);
}

void ScrollingTabBar::bringIntoView(int index)
{
    if (index < 0)
        return;
    const QRect tab = m_tabs->tabRect(index);
    m_scroll->ensureVisible(tab.center().x(), tab.center().y(), tab.width() / 2 + kRevealMargin, 0);
}

void ScrollingTabBar::updateArrows()
{
    const QScrollBar *sideways = m_scroll->horizontalScrollBar();
    m_back->setVisible(overflows());
    m_forward->setVisible(overflows());
    m_back->setEnabled(sideways->value() > sideways->minimum());
    m_forward->setEnabled(sideways->value() < sideways->maximum());
}

} // namespace kelza::ui
