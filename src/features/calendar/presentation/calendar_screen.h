#pragma once

#include "features/calendar/application/calendar_filter.h"
#include "features/calendar/data/calendar_repository.h"
#include "features/calendar/presentation/calendar_events.h"
#include "features/calendar/presentation/widgets/calendar_toolbar.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>

#include <memory>

class QVBoxLayout;

namespace kelza {

class Clock;

namespace media {
class NetworkImageLoader;
}

namespace ui {
class AsyncView;
}

namespace calendar {
class Agenda;
class DayEvents;
class MonthGrid;
class MonthHeader;
} // namespace calendar

// The month calendar of matches and activities ("/calendar"): the toolbar, the month header
// and, from a window 900 wide, the month grid beside the selected day's list (narrower: the
// grid above the list), or the agenda of the month. Moving between months selects today in
// the current month and the 1st in any other. While a new filter loads, the events shown
// stay with the header's loading bar; so they do when the reload fails. The error panel
// shows only when there is nothing to show.
class CalendarScreen : public ui::Page
{
    Q_OBJECT

public:
    explicit CalendarScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~CalendarScreen() override;

    QDate selectedDay() const { return m_selected; }
    calendar::CalendarView view() const { return m_view; }
    bool isWide() const { return m_wide; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setFilter(const CalendarFilter &filter);
    // Shows the month of `target` and selects today when it is the current month, its
    // 1st otherwise.
    void goToMonth(const CalendarFilter &filter, const QDate &target);
    void selectDay(const QDate &day);
    void setView(calendar::CalendarView view);
    void openEvent(const calendar::CalEvent &event);

    QDate today() const;
    CalendarFilter filter() const;
    void updateWidth();
    // Takes the events of a new answer (a reload shows the previous ones meanwhile).
    void take(const AsyncValue<CalendarData> &value);
    void render();
    // The views are kept from one render to the next; the month view is built again only
    // when the width crosses the two panes' breakpoint.
    void showMonthView(const QDate &month);
    void showAgenda(const QDate &month);
    void buildMonthView();

    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    std::shared_ptr<const Clock> m_clock;
    calendar::CalendarView m_view = calendar::CalendarView::month;
    QDate m_selected;
    bool m_wide = false;
    // The events of the last data received, shown while a reload runs or after it failed.
    bool m_hasData = false;
    QList<calendar::CalEvent> m_events;
    QHash<QDate, QList<calendar::CalEvent>> m_days;
    calendar::CalendarToolbar *m_toolbar;
    calendar::MonthHeader *m_header;
    ui::AsyncView *m_main;
    QWidget *m_body;
    QVBoxLayout *m_bodyLayout;
    QWidget *m_monthView = nullptr;
    bool m_monthViewWide = false;
    calendar::MonthGrid *m_grid = nullptr;
    calendar::DayEvents *m_day = nullptr;
    calendar::Agenda *m_agenda = nullptr;
    ProviderSubscription<CalendarFilter> m_filter;
    ProviderSubscription<AsyncValue<CalendarData>> m_data;
};

} // namespace kelza
