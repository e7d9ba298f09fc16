#include "features/calendar/presentation/widgets/agenda.h"

#include "core/constants/app_theme.h"
#include "features/calendar/presentation/widgets/event_card.h"
#include "features/calendar/presentation/widgets/event_look.h"
#include "platform/ui/label.h"
#include "platform/ui/theme_manager.h"
#include "shared/utils/french_dates.h"
#include "shared/widgets/columns_layout.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kelza::calendar {

namespace {

constexpr int kAgendaBadgeSize = 48;

// The day of the month in white over the abbreviated month, on a navy square.
class DayBadge : public QWidget
{
public:
    explicit DayBadge(const QDate &day)
        : m_number(QString::number(day.day()))
        , m_month(french_dates::shortMonthName(day.month()).remove(u'.'))
    {
        setFixedSize(kAgendaBadgeSize, kAgendaBadgeSize);
        setAccessibleName(m_number + u' ' + m_month);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ui::ThemeData &theme = ui::currentTheme();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(todayColor(theme));
        painter.drawRoundedRect(rect(), AppRadius::sm, AppRadius::sm);
        const QColor text =
            theme.brightness == ui::Brightness::Dark ? theme.colorScheme.surface : theme.colorScheme.onPrimary;
        painter.setPen(text);
        const QRect upper(0, AppSpacing::xxs, width(), height() / 2);
        painter.setFont(theme.textTheme.titleMedium.withWeight(800).font());
        painter.drawText(upper, Qt::AlignCenter, m_number);
        painter.setFont(theme.textTheme.labelSmall.font());
        painter.drawText(QRect(0, height() / 2, width(), height() / 2 - AppSpacing::xxs), Qt::AlignCenter, m_month);
    }

private:
    QString m_number;
    QString m_month;
};

QWidget *dayHeading(const QDate &day)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::sm);
    row->addWidget(new DayBadge(day));
    auto *weekday = new ui::Label(french_dates::capitalised(french_dates::weekdayName(day.dayOfWeek())),
                                  [](const ui::ThemeData &t) { return t.textTheme.titleMedium; });
    weekday->setObjectName(QStringLiteral("agendaWeekday"));
    row->addWidget(weekday, 1);
    return box;
}

} // namespace

QList<CalEvent> Agenda::eventsOfMonth(const QList<CalEvent> &events, const QDate &month)
{
    QList<CalEvent> kept;
    for (const CalEvent &event : events) {
        if (event.date.year() == month.year() && event.date.month() == month.month())
            kept.append(event);
    }
    return kept;
}

int Agenda::columnsAt(int width)
{
    return width >= AppBreakpoints::twoPanes ? 2 : 1;
}

Agenda::Agenda(media::NetworkImageLoader *loader, const QList<CalEvent> &events, const QDate &month, OpenEvent open,
               QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::sm);
    const QList<CalEvent> shown = eventsOfMonth(events, month);
    for (qsizetype index = 0; index < shown.size();) {
        const QDate day = shown.at(index).date;
        column->addWidget(dayHeading(day));
        auto *cards = new QWidget;
        auto *layout = new ColumnsLayout(&Agenda::columnsAt, AppSpacing::sm, 0, cards);
        layout->setContentsMargins(0, 0, 0, 0);
        for (; index < shown.size() && shown.at(index).date == day; ++index) {
            const CalEvent &event = shown.at(index);
            layout->addWidget(new EventCard(loader, event, [open, event] { open(event); }));
        }
        column->addWidget(cards);
        column->addSpacing(AppSpacing::xs);
    }
    column->addStretch();
    setWidget(content);
}

} // namespace kelza::calendar
