/*
 * Shows the calendar page by redrawing it from a few pieces of state: the filter held by its
 * provider, the last events taken, and the selected day, view and width form held here. User
 * actions change one of these; filter changes go through the provider, whose listener calls
 * render(), while the others call render() directly. take() stores the events of an answer and
 * render() decides which panel or view is shown. The views are created when first needed and then
 * updated in place.
 */
#include "features/calendar/presentation/calendar_screen.h"

#include "core/constants/app_theme.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/calendar/presentation/widgets/agenda.h"
#include "features/calendar/presentation/widgets/day_events.h"
#include "features/calendar/presentation/widgets/month_grid.h"
#include "features/calendar/presentation/widgets/month_header.h"
#include "platform/media/network_image_loader.h"
#include "platform/routing/navigation.h"
#include "platform/system/clock.h"
#include "platform/system/clock_provider.h"
#include "platform/ui/async_view.h"
#include "platform/ui/two_panes.h"

#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kCalendarMaxWidth = 1400; // kit: allow the calendar is wider than other pages
constexpr int kDayPanelWidth = 380; // kit: allow the day column keeps one width
constexpr int kNarrowGridHeight = 330; // kit: allow the narrow grid keeps one height
constexpr int kCalendarSkeletonHeight = 420; // kit: allow one block as tall as a month

// Events are appended in the order given, so each day's list keeps the time order of
// buildEvents().
QHash<QDate, QList<calendar::CalEvent>> byDay(const QList<calendar::CalEvent> &events)
{
    QHash<QDate, QList<calendar::CalEvent>> days;
    for (const calendar::CalEvent &event : events)
        days[event.date].append(event);
    return days;
}

} // namespace

// m_selected starts from today(), which uses m_clock, so m_clock must stay declared before
// m_selected in the class.
CalendarScreen::CalendarScreen(ProviderContainer &container, QWidget *parent)
    : ui::Page(container, parent)
    , m_imageLoader(container.read(networkImageLoaderProvider))
    , m_clock(container.read(clockProvider))
    , m_selected(today())
    , m_main(new ui::AsyncView)
    , m_body(new QWidget)
    , m_bodyLayout(new QVBoxLayout(m_body))
{
    setTitle(QStringLiteral("Calendrier"));
    setMaxWidth(kCalendarMaxWidth);
    setScrolls(false);
    m_filter = container.listen(this, calendarFilterProvider, [this](const CalendarFilter &) { render(); });
    // take() comes first because render() reads the events and the m_hasData flag it sets.
    m_data = container.listen(this, calendarDataProvider, [this](const AsyncValue<CalendarData> &value) {
        take(value);
        render();
    });

    m_toolbar = new calendar::CalendarToolbar(
        container, filter(), [this](const CalendarFilter &next) { setFilter(next); },
        [this](calendar::CalendarView view) { setView(view); });
    m_toolbar->setObjectName(QStringLiteral("calendarToolbar"));
    addSection(m_toolbar, AppSpacing::sm);
    // filter() is read at each click, so quick clicks step on from the last month set. The month
    // is a 1st, so addMonths() has no day to clamp: January 2025 minus one gives 1 December 2024.
    m_header = new calendar::MonthHeader([this] { goToMonth(filter(), filter().month.addMonths(-1)); },
                                         [this] { goToMonth(filter(), filter().month.addMonths(1)); },
                                         [this] { goToMonth(filter(), today()); });
    m_header->setObjectName(QStringLiteral("monthHeader"));
    addSection(m_header, AppSpacing::sm);

    m_main->setObjectName(QStringLiteral("calendarMain"));
    // The callback invalidates the data provider, so the request can run again with the filter
    // unchanged.
    m_main->setStandardStates(1, kCalendarSkeletonHeight,
                              [this] { this->container().invalidate(calendarDataProvider); });
    m_main->setEmptyState(QStringLiteral("event_busy"), QStringLiteral("Aucun événement ce mois-ci"),
                          QStringLiteral("Changez de mois ou de filtre."));
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_main->setDataView(m_body);
    addFillingSection(m_main);
    // Draws the first state by hand, with any data the provider already holds. It must follow the
    // creation of the toolbar, the header and the main view, which render() uses.
    take(m_data.read());
    render();
}

CalendarScreen::~CalendarScreen() = default;

QDate CalendarScreen::today() const
{
    return m_clock->now().toLocalTime().date();
}

CalendarFilter CalendarScreen::filter() const
{
    // The notifier's state: the last filter set, also before its listeners are told of it.
    return container().read(calendarFilterProvider.notifier())->state();
}

// Setting the state has two effects: the listener of this screen renders, and
// calendarDataProvider, which watches the filter, fetches again.
void CalendarScreen::setFilter(const CalendarFilter &filter)
{
    container().read(calendarFilterProvider.notifier())->setState(filter);
}

void CalendarScreen::goToMonth(const CalendarFilter &filter, const QDate &target)
{
    const QDate first(target.year(), target.month(), 1);
    const QDate now = today();
    // The selection must be set before the filter, since setting the filter leads to a render that
    // reads it. If today is 15 May, going to June selects 1 June, and coming back selects 15 May.
    m_selected = target.year() == now.year() && target.month() == now.month() ? now : first;
    setFilter(filter.copyWith({.month = first}));
}

// The selection is not part of the filter, so choosing a day redraws from the events already held
// and sends no request.
void CalendarScreen::selectDay(const QDate &day)
{
    m_selected = day;
    render();
}

void CalendarScreen::setView(calendar::CalendarView view)
{
    m_view = view;
    render();
}

void CalendarScreen::openEvent(const calendar::CalEvent &event)
{
    Navigation(container()).open(event.route);
}

void CalendarScreen::resizeEvent(QResizeEvent *event)
{
    ui::Page::resizeEvent(event);
    updateWidth();
}

void CalendarScreen::showEvent(QShowEvent *event)
{
    ui::Page::showEvent(event);
    updateWidth();
}

// Resizing calls this often, but it renders only when the column crosses the breakpoint. It
// measures the page's column, not the window.
void CalendarScreen::updateWidth()
{
    const bool wide = ui::TwoPanes::wideAt(column()->width());
    if (wide == m_wide)
        return;
    m_wide = wide;
    render();
}

// Without a value the stored events are left as they are, which lets render() go on showing them
// after a failure.
void CalendarScreen::take(const AsyncValue<CalendarData> &value)
{
    // A reload holds the data already taken.
    if (!value.hasValue() || (value.isReloading() && m_hasData))
        return;
    m_events = calendar::buildEvents(value.value());
    // m_days is derived from m_events, so the two must be replaced together or the grid and the
    // agenda would disagree.
    m_days = byDay(m_events);
    m_hasData = true;
}

void CalendarScreen::render()
{
    const CalendarFilter current = filter();
    const AsyncValue<CalendarData> value = m_data.read();
    // The toolbar and header are updated before the early returns below, so they follow the filter
    // and the loading state even when there are no events to show.
    m_toolbar->showState(current, m_view);
    m_header->showMonth(current.month, value.isLoading());
    // m_hasData is never reset, so after the first answer neither the error panel nor the loading
    // panel comes back.
    if (!m_hasData) {
        if (value.hasError())
            m_main->showError(value.error());
        else
            m_main->showLoading();
        return;
    }
    // Only the agenda has an empty state; a month without events still shows its grid. The test is
    // on the month's own events because m_events covers whole weeks and may hold days of the
    // neighbouring months.
    if (m_view == calendar::CalendarView::agenda &&
        calendar::Agenda::eventsOfMonth(m_events, current.month).isEmpty()) {
        m_main->showEmpty();
        return;
    }
    if (m_view == calendar::CalendarView::agenda)
        showAgenda(current.month);
    else
        showMonthView(current.month);
    m_main->showData();
}

void CalendarScreen::showAgenda(const QDate &month)
{
    // Created on first use; the layout then gives it m_body as its parent, which owns it.
    if (!m_agenda) {
        m_agenda =
            new calendar::Agenda(m_imageLoader.get(), [this](const calendar::CalEvent &event) { openEvent(event); });
        m_bodyLayout->addWidget(m_agenda);
    }
    if (m_monthView)
        m_monthView->hide();
    m_agenda->showMonth(m_events, month);
    m_agenda->show();
}

void CalendarScreen::showMonthView(const QDate &month)
{
    // A width change seen while the agenda is showing takes effect here, when the month view is
    // next needed.
    if (!m_monthView || m_monthViewWide != m_wide)
        buildMonthView();
    if (m_agenda)
        m_agenda->hide();
    m_grid->showMonth(month, m_selected, today(), m_days, m_wide);
    // value() gives an empty list for a day with no events and, unlike operator[], adds no entry
    // to the hash.
    m_day->showDay(m_selected, m_days.value(m_selected));
    m_monthView->show();
}

void CalendarScreen::buildMonthView()
{
    // On the first call this deletes a null pointer, which does nothing. Later, m_grid and m_day
    // belong to the old view, so both must be assigned again below before they are used.
    delete m_monthView;
    m_grid = new calendar::MonthGrid([this](const QDate &day) { selectDay(day); });
    m_grid->setObjectName(QStringLiteral("monthGrid"));
    auto open = [this](const calendar::CalEvent &event) { openEvent(event); };
    if (m_wide) {
        auto *panel = new calendar::DayPanel(m_imageLoader.get(), open);
        panel->setObjectName(QStringLiteral("dayPanel"));
        // The wide form wraps the list in a panel, yet m_day points at the list itself, so
        // showMonthView() fills both forms the same way.
        m_day = panel->dayEvents();
        m_monthView = new ui::TwoPanes(m_grid, panel, {.secondaryWidth = kDayPanelWidth, .spacing = AppSpacing::md});
        // The panes side by side hold the window no wider: below the breakpoint the page
        // turns to the narrow form anyway.
        QSizePolicy policy = m_monthView->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        m_monthView->setSizePolicy(policy);
    } else {
        // Narrow, the day's events follow the month, both scrolling.
        m_grid->setFixedHeight(kNarrowGridHeight);
        m_day = new calendar::DayEvents(m_imageLoader.get(), open);
        m_day->setObjectName(QStringLiteral("dayEvents"));
        m_monthView = new ui::TwoPanes(m_grid, m_day, {.spacing = AppSpacing::md, .stackScrolls = true});
    }
    // Records the form just built; without it showMonthView() could not tell when to build again.
    m_monthViewWide = m_wide;
    m_bodyLayout->addWidget(m_monthView);
}

} // namespace kelza
