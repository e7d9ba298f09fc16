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

constexpr int kCalendarMaxWidth = 1400;
constexpr int kDayPanelWidth = 380;
constexpr int kNarrowGridHeight = 330;
constexpr int kCalendarSkeletonHeight = 420;

QHash<QDate, QList<calendar::CalEvent>> byDay(const QList<calendar::CalEvent> &events)
{
    QHash<QDate, QList<calendar::CalEvent>> days;
    for (const calendar::CalEvent &event : events)
        days[event.date].append(event);
    return days;
}

} // namespace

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
    m_data = container.listen(this, calendarDataProvider, [this](const AsyncValue<CalendarData> &) { render(); });

    m_toolbar = new calendar::CalendarToolbar(
        container, filter(), [this](const CalendarFilter &next) { setFilter(next); },
        [this](calendar::CalendarView view) { setView(view); });
    m_toolbar->setObjectName(QStringLiteral("calendarToolbar"));
    addSection(m_toolbar, AppSpacing::sm);
    m_header = new calendar::MonthHeader([this] { goToMonth(filter(), filter().month.addMonths(-1)); },
                                         [this] { goToMonth(filter(), filter().month.addMonths(1)); },
                                         [this] { goToMonth(filter(), today()); });
    m_header->setObjectName(QStringLiteral("monthHeader"));
    addSection(m_header, AppSpacing::sm);

    m_main->setObjectName(QStringLiteral("calendarMain"));
    m_main->setStandardStates(1, kCalendarSkeletonHeight,
                              [this] { this->container().invalidate(calendarDataProvider); });
    m_main->setEmptyState(QStringLiteral("event_busy"), QStringLiteral("Aucun événement ce mois-ci"),
                          QStringLiteral("Changez de mois ou de filtre."));
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_main->setDataView(m_body);
    addFillingSection(m_main);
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

void CalendarScreen::setFilter(const CalendarFilter &filter)
{
    container().read(calendarFilterProvider.notifier())->setState(filter);
}

void CalendarScreen::goToMonth(const CalendarFilter &filter, const QDate &target)
{
    const QDate first(target.year(), target.month(), 1);
    const QDate now = today();
    m_selected = target.year() == now.year() && target.month() == now.month() ? now : first;
    setFilter(filter.copyWith({.month = first}));
}

void CalendarScreen::selectDay(const QDate &day)
{
    m_selected = day;
    // The tapped cell is replaced: not while it handles its own tap.
    QMetaObject::invokeMethod(this, &CalendarScreen::render, Qt::QueuedConnection);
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

void CalendarScreen::updateWidth()
{
    const bool wide = ui::TwoPanes::wideAt(column()->width());
    if (wide == m_wide)
        return;
    m_wide = wide;
    render();
}

void CalendarScreen::render()
{
    const CalendarFilter current = filter();
    const AsyncValue<CalendarData> value = m_data.read();
    if (value.hasValue())
        m_shown = value.value();
    m_toolbar->showState(current, m_view);
    m_header->showMonth(current.month, value.isLoading());
    if (!m_shown) {
        if (value.hasError())
            m_main->showError(value.error());
        else
            m_main->showLoading();
        return;
    }
    const QList<calendar::CalEvent> events = calendar::buildEvents(*m_shown);
    if (m_view == calendar::CalendarView::agenda && calendar::Agenda::eventsOfMonth(events, current.month).isEmpty()) {
        m_main->showEmpty();
        return;
    }
    delete m_content;
    m_content = m_view == calendar::CalendarView::agenda
        ? new calendar::Agenda(m_imageLoader.get(), events, current.month,
                               [this](const calendar::CalEvent &event) { openEvent(event); })
        : monthView(events, current.month);
    m_bodyLayout->addWidget(m_content);
    m_main->showData();
}

QWidget *CalendarScreen::monthView(const QList<calendar::CalEvent> &events, const QDate &month)
{
    const QHash<QDate, QList<calendar::CalEvent>> days = byDay(events);
    auto *grid =
        new calendar::MonthGrid(month, m_selected, today(), days, m_wide, [this](const QDate &day) { selectDay(day); });
    grid->setObjectName(QStringLiteral("monthGrid"));
    auto open = [this](const calendar::CalEvent &event) { openEvent(event); };
    if (m_wide) {
        auto *panel = new calendar::DayPanel(m_imageLoader.get(), m_selected, days.value(m_selected), open);
        panel->setObjectName(QStringLiteral("dayPanel"));
        return new ui::TwoPanes(grid, panel, {.secondaryWidth = kDayPanelWidth, .spacing = AppSpacing::md});
    }
    // Narrow, the day's events follow the month, both scrolling.
    grid->setFixedHeight(kNarrowGridHeight);
    auto *dayEvents = new calendar::DayEvents(m_imageLoader.get(), m_selected, days.value(m_selected), open);
    dayEvents->setObjectName(QStringLiteral("dayEvents"));
    return new ui::TwoPanes(grid, dayEvents, {.spacing = AppSpacing::md, .stackScrolls = true});
}

} // namespace kelza
