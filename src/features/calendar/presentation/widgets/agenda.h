#pragma once

#include "features/calendar/presentation/calendar_events.h"
#include "features/calendar/presentation/widgets/day_events.h"

#include <QDate>
#include <QList>
#include <QScrollArea>

namespace kelza::calendar {

// The events of one month grouped by day, in one scrolling list: each day under a badge
// with its number and month and its weekday name, its cards in two columns from 900 px of
// width. Days of the neighbouring months are left out. Only the cards near the visible part
// are built; a card is kept per event while the event is unchanged, also across months.
class Agenda : public QScrollArea
{
    Q_OBJECT

public:
    Agenda(media::NetworkImageLoader *loader, OpenEvent open, QWidget *parent = nullptr);

    // Shows the events of `month` among `events`.
    void showMonth(const QList<CalEvent> &events, const QDate &month);

    ui::RecordList<CalEvent> *list() const { return m_list; }

    // The events of `month` among `events`, in their order.
    static QList<CalEvent> eventsOfMonth(const QList<CalEvent> &events, const QDate &month);
    // The columns of the cards at a width.
    static int columnsAt(int width);

private:
    ui::RecordList<CalEvent> *m_list;
};

} // namespace kelza::calendar
