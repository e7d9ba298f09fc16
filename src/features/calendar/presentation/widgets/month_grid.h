#pragma once

#include "features/calendar/presentation/calendar_events.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>

class QGridLayout;

namespace kelza::calendar {

class DayCell;

// The days of one month under the weekday names, Monday first, in four to six rows of
// seven; the cells before the 1st and after the last day stay empty. A tap on a day gives
// that day. The grid keeps its cells: showing another month gives them other days.
class MonthGrid : public QWidget
{
    Q_OBJECT

public:
    explicit MonthGrid(std::function<void(QDate)> onDay, QWidget *parent = nullptr);

    void showMonth(const QDate &month, const QDate &selected, const QDate &today,
                   const QHash<QDate, QList<CalEvent>> &eventsByDay, bool wide);

    // The rows the month takes: 4, 5 or 6.
    static int rowsOf(const QDate &month);

    // The cells of the month's days, from the 1st.
    const QList<DayCell *> &cells() const { return m_cells; }

private:
    QGridLayout *m_grid;
    // Every cell of the six rows, row by row.
    QList<DayCell *> m_slots;
    QList<DayCell *> m_cells;
    QDate m_month;
    std::function<void(QDate)> m_onDay;
};

} // namespace kelza::calendar
