/*
 * Lays a screen out as a top bar, extra bar rows, a body of stacked sections and an optional
 * bottom bar, with a floating action placed by hand over them. The body is one content widget that
 * sits either in the scroll area or directly in the page layout; setScrolls moves it between the
 * two and adds or drops the closing stretch that addSection counts on. For the way back, takeBack
 * closes an open inner view, while mayGoBack holds the page when there are changes and, once the
 * user confirms, starts the navigation again.
 */
#include "platform/screen/page.h"

#include "platform/routing/back_button.h"
#include "platform/routing/navigation.h"
#include "platform/ui/change_tracker.h"
#include "platform/ui/label.h"
#include "platform/ui/refresh_action.h"
#include "platform/ui/screen_action.h"
#include "platform/ui/steady_scroll_area.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelza::ui {

namespace {

QCoro::Task<> noPageLoad()
{
    co_return;
}

} // namespace

Page::Page(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_topBar(new QWidget(this))
    , m_barRow(new QHBoxLayout(m_topBar))
    , m_back(new BackButton(container, this))
    , m_title(new Label(
          {}, [](const ThemeData &t) { return t.textTheme.titleLarge.withColor(t.appBar.foreground); }, m_topBar))
    , m_layout(new QVBoxLayout(this))
    , m_scrollArea(new SteadyScrollArea(this))
    , m_content(new QWidget)
    , m_contentRow(new QHBoxLayout(m_content))
    , m_column(new QWidget(m_content))
    , m_sections(new QVBoxLayout(m_column))
{
    setAutoFillBackground(true);
    m_topBar->setObjectName(QStringLiteral("pageTopBar"));
    m_title->setObjectName(QStringLiteral("pageTitle"));
    m_title->setElided(true);
    m_barRow->setSpacing(AppSpacing::xs);
    // The layout moves the back button into the top bar, so alignTitle can ask for its visibility
    // relative to that bar.
    m_barRow->addWidget(m_back);
    connect(m_back, &BackButton::shownChanged, this, &Page::alignTitle);
    alignTitle();
    m_barRow->addWidget(m_title, 1);
    // Stays hidden until setTitle gets a text that is not empty.
    m_topBar->hide();

    m_content->setObjectName(QStringLiteral("pageContent"));
    m_contentRow->setContentsMargins(pageMargins());
    m_contentRow->setSpacing(0);
    m_column->setObjectName(QStringLiteral("pageColumn"));
    // Neither paints: content that grows below the screen repaints nothing on it.
    m_content->setAttribute(Qt::WA_StaticContents);
    m_column->setAttribute(Qt::WA_StaticContents);
    m_column->setMaximumWidth(AppBreakpoints::pageMaxWidth);
    m_column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The column has the only stretch factor and takes the width up to its maximum; beyond that
    // the two side stretches share the rest, which centres it.
    m_contentRow->addStretch(0);
    m_contentRow->addWidget(m_column, 1);
    m_contentRow->addStretch(0);
    m_sections->setContentsMargins(0, 0, 0, 0);
    m_sections->setSpacing(0);
    // Takes the spare height below the sections, so that they keep to the top; addSection inserts
    // before it.
    m_sections->addStretch(1);

    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidget(m_content);

    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_topBar);
    m_layout->addWidget(m_scrollArea, 1);
}

void Page::alignTitle()
{
    // isVisibleTo ignores that the bar itself may be hidden, so the margin is right even before
    // the page is shown.
    const int left = m_back->isVisibleTo(m_topBar) ? AppSpacing::xs : AppSpacing::md;
    m_barRow->setContentsMargins(left, AppSpacing::xs, AppSpacing::md, AppSpacing::xs);
}

Page::~Page() = default;

void Page::askBeforeLeaving(std::function<bool()> hasChanges)
{
    m_hasChanges = std::move(hasChanges);
}

void Page::setInnerBack(std::function<void()> closeView)
{
    m_innerBack = std::move(closeView);
    m_back->setAlwaysShown(bool(m_innerBack));
}

// The result tells the caller whether the step back was used up here; without an inner view
// nothing happens.
bool Page::takeBack()
{
    if (!m_innerBack)
        return false;
    // The view may clear the way back while it closes.
    const std::function<void()> closeView = m_innerBack;
    closeView();
    return true;
}

// Returns false whatever the user answers: a confirmed leave does not resume this call but goes
// through a new back().
bool Page::mayGoBack()
{
    if (!m_hasChanges || !m_hasChanges())
        return true;
    if (!m_leave)
        m_leave = std::make_unique<ScreenAction>(this, ScreenActionView{});
    // Confirmed, the edits are abandoned: the way back is taken again, without the question.
    m_leave->confirmThenRun(discardChangesQuestion(), &noPageLoad, [this] {
        // Must come before back(), which would otherwise find the changes still reported and ask
        // again.
        m_hasChanges = nullptr;
        Navigation(m_container).back();
    });
    return false;
}

void Page::setTitle(const QString &title)
{
    // The title may be cut: being elided, it gives its whole text as its tool tip.
    m_title->setText(title);
    // An empty title hides the whole bar, including the back button, the actions and the refresh
    // button in it.
    m_topBar->setVisible(!title.isEmpty());
}

QString Page::title() const
{
    return m_title->text();
}

void Page::addAction(QWidget *action)
{
    // Keeps the refresh button last: with back, title and refresh in the row its index is 2, so
    // the action goes in at 2 and refresh moves to 3.
    const int index = m_refreshButton ? m_barRow->indexOf(m_refreshButton) : m_barRow->count();
    m_barRow->insertWidget(index, action);
}

void Page::setRefresh(std::function<void()> refresh)
{
    // A second call replaces the earlier action and its button instead of adding another pair.
    delete m_refresh;
    delete m_refreshButton;
    m_refresh = new RefreshAction(this, std::move(refresh));
    m_refreshButton = m_refresh->createButton(m_topBar);
    m_refreshButton->setObjectName(QStringLiteral("refreshButton"));
    m_barRow->addWidget(m_refreshButton);
}

void Page::addBarRow(QWidget *row)
{
    // Index 0 is the top bar, so the first row goes in at 1 and the second at 2, in the order of
    // the calls and above the body.
    m_layout->insertWidget(1 + m_barRows++, row);
}

void Page::setBottomBar(QWidget *bar)
{
    // The page owns its bottom bar: the previous one is deleted, and the new one goes to the end
    // of the layout, below the body.
    delete m_bottomBar;
    m_bottomBar = bar;
    m_layout->addWidget(bar);
}

void Page::setFloatingAction(QWidget *action, QWidget *corner)
{
    delete m_floating;
    m_floating = action;
    // Only the current corner is watched; its moves and resizes place the action again through
    // eventFilter.
    if (m_floatingCorner)
        m_floatingCorner->removeEventFilter(this);
    m_floatingCorner = corner;
    if (corner)
        corner->installEventFilter(this);
    action->setParent(this);
    // setParent hides a widget, so it has to be shown again, and raised above the page's other
    // children.
    action->show();
    action->raise();
    placeFloatingAction();
}

void Page::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeFloatingAction();
}

bool Page::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_floatingCorner && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeFloatingAction();
    // The event is only observed, so the corner still handles it itself.
    return QWidget::eventFilter(watched, event);
}

void Page::placeFloatingAction()
{
    if (!m_floating)
        return;
    const QSize size = m_floating->sizeHint();
    QRect area = rect();
    // The corner must lie inside this page, since mapTo only maps to an ancestor; the action then
    // keeps to the part of the corner within the page.
    if (m_floatingCorner)
        area &= QRect(m_floatingCorner->mapTo(this, QPoint(0, 0)), m_floatingCorner->size());
    // Above the bottom bar, when there is one.
    if (m_bottomBar && m_bottomBar->isVisibleTo(this))
        area.setBottom(qMin(area.bottom(), m_bottomBar->y() - 1));
    // QRect's right() and bottom() are the last pixels inside, hence the + 1: in an area 400 wide
    // from x = 0, right() is 399 and an action 56 wide starts at 344 less the margin.
    m_floating->setGeometry(area.right() + 1 - AppSpacing::md - size.width(),
                            area.bottom() + 1 - AppSpacing::md - size.height(), size.width(), size.height());
}

void Page::addSection(QWidget *section, int gapBelow)
{
    // Before the closing stretch of a scrolling column.
    const int index = m_scrolls ? m_sections->count() - 1 : m_sections->count();
    m_sections->insertWidget(index, section);
    if (gapBelow > 0)
        m_sections->insertSpacing(index + 1, gapBelow);
}

void Page::addFillingSection(QWidget *section)
{
    // Done first, so that the closing stretch is gone and does not share the spare height with the
    // section.
    setScrolls(false);
    m_sections->addWidget(section, 1);
}

void Page::setSectionSpacing(int spacing)
{
    m_sections->setSpacing(spacing);
}

void Page::setMaxWidth(int width)
{
    m_column->setMaximumWidth(width);
}

QMargins Page::pageMargins()
{
    return {AppSpacing::md, AppSpacing::md, AppSpacing::md, AppSpacing::xxl};
}

void Page::setBodyMargins(const QMargins &margins)
{
    m_contentRow->setContentsMargins(margins);
}

void Page::setCentred(bool centred)
{
    // Without this check a repeated call would add a second stretch, or take away the first
    // section instead of the stretch.
    if (centred == m_centred)
        return;
    m_centred = centred;
    // Pairs with the closing stretch of a scrolling column: both have factor 1 and split the spare
    // height evenly.
    if (centred)
        m_sections->insertStretch(0, 1);
    else
        delete m_sections->takeAt(0);
}

void Page::setScrolls(bool scrolls)
{
    // A repeated call must not add a second closing stretch or move the content again.
    if (scrolls == m_scrolls)
        return;
    m_scrolls = scrolls;
    if (scrolls) {
        m_layout->removeWidget(m_content);
        m_scrollArea->setWidget(m_content);
        m_scrollArea->show();
        m_sections->addStretch(1);
        return;
    }
    // Takes the content back from the scroll area, which owns it until then, before the page
    // layout adopts it.
    m_scrollArea->takeWidget();
    m_scrollArea->hide();
    // Right after the hidden scroll area, so the content stays below the bar rows and above a
    // bottom bar.
    m_layout->insertWidget(m_layout->indexOf(m_scrollArea) + 1, m_content, 1);
    // The closing stretch goes: the sections fill the height.
    if (QLayoutItem *last = m_sections->itemAt(m_sections->count() - 1); last && last->spacerItem())
        delete m_sections->takeAt(m_sections->count() - 1);
}

} // namespace kelza::ui
