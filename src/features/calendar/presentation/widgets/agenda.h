#pragma once

#include "features/calendar/presentation/calendar_events.h"
#include "features/calendar/presentation/widgets/day_events.h"

#include <QDate>
#include <QList>
#include <QScrollArea>

namespace kelza::calendar {

// The events of one month grouped by day, in one scrolling list: each day under a badge
// with its number and month and its weekday name, its cards in two columns from 900 px of
// width. Days of the neighbouring months are left out.
class Agenda : public QScrollArea
{
    Q_OBJECT

public:
    Agenda(media::NetworkImageLoader *loader, const QList<CalEvent> &events, const QDate &month, OpenEvent open,
           QWidget *parent = nullptr);

    // The events of `month` among `events`, in their order.
    static QList<CalEvent> eventsOfMonth(const QList<CalEvent> &events, const QDate &month);
    // The columns of the cards at a width.
    static int columnsAt(int width);
};

} // namespace kelza::calendar
