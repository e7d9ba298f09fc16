#pragma once

#include "features/calendar/presentation/calendar_events.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace kelza::calendar {

// One day of the month grid: a framed box with the day number at the top left and the day's
// events under it. Selected: tinted with the match green and a green border; else today: a
// navy border; today's number sits on a navy disc (also when the day is selected).
// Wide: as many one-line chips as fit under the number (one per 20 px, 1 to 3); when the
// events do not fit, one chip less and a "+N" line. Narrow: a dot per event, at most four.
class DayCell : public QWidget
{
    Q_OBJECT

public:
    // The height of one chip line.
    static constexpr int kLineHeight = 20; // kit: allow one chip line per 20 px
    static constexpr int kMaxLines = 3;
    static constexpr int kMaxDots = 4;

    DayCell(int day, QList<CalEvent> events, bool today, bool selected, bool wide, std::function<void()> onTap,
            QWidget *parent = nullptr);

    // Shows another day in the cell (a grid showing another month).
    void setDay(int day, QList<CalEvent> events, bool today, bool selected, bool wide);

    int day() const { return m_day; }
    bool isToday() const { return m_today; }
    bool isSelected() const { return m_selected; }
    // The chip lines the height leaves under the number (wide form).
    int capacity() const;
    // The events shown as chips, and the number told by the "+N" line (0 without one).
    int chipCount() const;
    int hiddenCount() const;
    // The dots of the narrow form.
    int dotCount() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void paintNumber(QPainter &painter) const;
    void paintChips(QPainter &painter) const;
    void paintDots(QPainter &painter) const;

    int m_day = 0;
    QList<CalEvent> m_events;
    bool m_today = false;
    bool m_selected = false;
    bool m_wide = false;
    std::function<void()> m_onTap;
};

} // namespace kelza::calendar
