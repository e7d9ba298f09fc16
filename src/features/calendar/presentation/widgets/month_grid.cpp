#include "features/calendar/presentation/widgets/month_grid.h"

#include "core/constants/app_theme.h"
#include "features/calendar/presentation/widgets/day_cell.h"
#include "platform/ui/label.h"

#include <QGridLayout>

namespace kelza::calendar {

namespace {

constexpr int kWeekDays = 7;

const QStringList &weekdayHeaders()
{
    static const QStringList headers = {QStringLiteral("Lun"), QStringLiteral("Mar"), QStringLiteral("Mer"),
                                        QStringLiteral("Jeu"), QStringLiteral("Ven"), QStringLiteral("Sam"),
                                        QStringLiteral("Dim")};
    return headers;
}

// Monday 0 to Sunday 6: the empty cells before the 1st.
int offsetOf(const QDate &month)
{
    return QDate(month.year(), month.month(), 1).dayOfWeek() - 1;
}

} // namespace

int MonthGrid::rowsOf(const QDate &month)
{
    return (offsetOf(month) + month.daysInMonth() + kWeekDays - 1) / kWeekDays;
}

MonthGrid::MonthGrid(const QDate &month, const QDate &selected, const QDate &today,
                     const QHash<QDate, QList<CalEvent>> &eventsByDay, bool wide, std::function<void(QDate)> onDay,
                     QWidget *parent)
    : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(wide ? AppSpacing::xxs : AppSpacing::hair);
    for (int column = 0; column < kWeekDays; ++column) {
        auto *header = new ui::Label(weekdayHeaders().at(column), [](const ui::ThemeData &t) {
            return t.textTheme.labelMedium.withColor(t.colorScheme.onSurfaceVariant).withWeight(600);
        });
        header->setAlignment(Qt::AlignCenter);
        grid->addWidget(header, 0, column);
        grid->setColumnStretch(column, 1);
    }
    const int offset = offsetOf(month);
    const int days = month.daysInMonth();
    const int rows = rowsOf(month);
    for (int row = 0; row < rows; ++row) {
        grid->setRowStretch(row + 1, 1);
        for (int column = 0; column < kWeekDays; ++column) {
            const int number = row * kWeekDays + column - offset + 1;
            if (number < 1 || number > days)
                continue;
            const QDate day(month.year(), month.month(), number);
            auto *cell = new DayCell(number, eventsByDay.value(day), day == today, day == selected, wide,
                                     [onDay, day] { onDay(day); });
            grid->addWidget(cell, row + 1, column);
            m_cells.append(cell);
        }
    }
}

} // namespace kelza::calendar
