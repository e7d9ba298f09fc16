#pragma once

#include "features/calendar/presentation/calendar_events.h"

#include <QDate>
#include <QList>
#include <QScrollArea>
#include <QWidget>

#include <functional>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

namespace ui {
class Label;
template<typename Row>
class RecordList;
} // namespace ui

namespace calendar {

// Opens the page of an event.
using OpenEvent = std::function<void(const CalEvent &)>;

// One day's list: "Mardi 4 mars" and "2 événement(s)" above the day's event cards, or a card
// saying "Rien de prévu ce jour-là." when there is none. Only the cards near the visible part
// are built; a card is kept per event while the event is unchanged, also across other days.
class DayEvents : public QWidget
{
    Q_OBJECT

public:
    DayEvents(media::NetworkImageLoader *loader, OpenEvent open, QWidget *parent = nullptr);

    void showDay(const QDate &day, const QList<CalEvent> &events);

    ui::RecordList<CalEvent> *list() const { return m_list; }

private:
    ui::Label *m_title;
    ui::Label *m_count;
    QWidget *m_nothing;
    ui::RecordList<CalEvent> *m_list;
};

// The same list in a column that scrolls on its own (beside the grid).
class DayPanel : public QScrollArea
{
    Q_OBJECT

public:
    DayPanel(media::NetworkImageLoader *loader, OpenEvent open, QWidget *parent = nullptr);

    DayEvents *dayEvents() const { return m_events; }

private:
    DayEvents *m_events;
};

} // namespace calendar
} // namespace kelza
