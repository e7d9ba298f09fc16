#include "features/calendar/presentation/widgets/month_grid.h"

#include "core/constants/app_theme.h"
#include "features/calendar/presentation/widgets/day_cell.h"
#include "platform/ui/label.h"

#include <QGridLayout>

namespace kelza::calendar {

namespace {

constexpr int kWeekDays = 7;
constexpr int kMaxWeeks = 6;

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

MonthGrid::MonthGrid(std::function<void(QDate)> onDay, QWidget *parent)
    : QWidget(parent)
    , m_grid(new QGridLayout(this))
    , m_onDay(std::move(onDay))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    for (int column = 0; column < kWeekDays; ++column) {
        auto *header = new ui::Label(weekdayHeaders().at(column), [](const ui::ThemeData &t) {
            return t.textTheme.labelMedium.withColor(t.colorScheme.onSurfaceVariant).withWeight(600);
        });
        header->setAlignment(Qt::AlignCenter);
        m_grid->addWidget(header, 0, column);
        m_grid->setColumnStretch(column, 1);
    }
    for (int slot = 0; slot < kMaxWeeks * kWeekDays; ++slot) {
        auto *cell = new DayCell(1, {}, false, false, false, [this, slot] {
            const int number = slot - offsetOf(m_month) + 1;
            m_onDay(QDate(m_month.year(), m_month.month(), number));
        });
        cell->hide();
        m_grid->addWidget(cell, slot / kWeekDays + 1, slot % kWeekDays);
        m_slots.append(cell);
    }
}

void MonthGrid::showMonth(const QDate &month, const QDate &selected, const QDate &today,
                          const QHash<QDate, QList<CalEvent>> &eventsByDay, bool wide)
{
    m_month = QDate(month.year(), month.month(), 1);
    m_grid->setSpacing(wide ? AppSpacing::xxs : AppSpacing::hair);
    const int offset = offsetOf(m_month);
    const int days = m_month.daysInMonth();
    const int rows = rowsOf(m_month);
    for (int row = 0; row < kMaxWeeks; ++row)
        m_grid->setRowStretch(row + 1, row < rows ? 1 : 0);
    m_cells.clear();
    for (int slot = 0; slot < m_slots.size(); ++slot) {
        DayCell *cell = m_slots.at(slot);
        const int number = slot - offset + 1;
        if (number < 1 || number > days) {
            cell->hide();
            continue;
        }
        const QDate day(m_month.year(), m_month.month(), number);
        cell->setDay(number, eventsByDay.value(day), day == today, day == selected, wide);
        cell->show();
        m_cells.append(cell);
    }
}

} // namespace kelza::calendar
