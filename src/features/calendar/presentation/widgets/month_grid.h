#pragma once

#include "features/calendar/presentation/calendar_events.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>

namespace kelza::calendar {

class DayCell;

// The days of one month under the weekday names, Monday first, in four to six rows of
// seven; the cells before the 1st and after the last day stay empty. A tap on a day gives
// that day.
class MonthGrid : public QWidget
{
    Q_OBJECT

public:
    MonthGrid(const QDate &month, const QDate &selected, const QDate &today,
              const QHash<QDate, QList<CalEvent>> &eventsByDay, bool wide, std::function<void(QDate)> onDay,
              QWidget *parent = nullptr);

    // The rows the month takes: 4, 5 or 6.
    static int rowsOf(const QDate &month);

    // The cells of the month's days, from the 1st.
    const QList<DayCell *> &cells() const { return m_cells; }

private:
    QList<DayCell *> m_cells;
};

} // namespace kelza::calendar
