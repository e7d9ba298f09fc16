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

namespace calendar {

// Opens the page of an event.
using OpenEvent = std::function<void(const CalEvent &)>;

// One day's list: "Mardi 4 mars" and "2 événement(s)" above the day's event cards, or a card
// saying "Rien de prévu ce jour-là." when there is none.
class DayEvents : public QWidget
{
    Q_OBJECT

public:
    DayEvents(media::NetworkImageLoader *loader, const QDate &day, const QList<CalEvent> &events, OpenEvent open,
              QWidget *parent = nullptr);
};

// The same list in a column that scrolls on its own (beside the grid).
class DayPanel : public QScrollArea
{
    Q_OBJECT

public:
    DayPanel(media::NetworkImageLoader *loader, const QDate &day, const QList<CalEvent> &events, OpenEvent open,
             QWidget *parent = nullptr);
};

} // namespace calendar
} // namespace kelza
