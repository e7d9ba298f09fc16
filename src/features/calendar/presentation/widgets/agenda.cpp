/*
 * Shows one month's events as a scrolling list of cards, with a heading before each day. The
 * constructor gives the record list the functions it works with: the key of an event, its card,
 * the number of columns, the section of an event and the heading of a section. After that
 * showMonth() only narrows the events to the month and hands the list a new value. The month
 * itself is not stored, so a changed event list needs another showMonth() call with the month.
 */
#include "features/calendar/presentation/widgets/agenda.h"

#include "core/constants/app_theme.h"
#include "features/calendar/presentation/widgets/event_card.h"
#include "features/calendar/presentation/widgets/event_look.h"
#include "platform/ui/card_view.h"
#include "platform/ui/label.h"
#include "platform/ui/record_list.h"
#include "platform/ui/theme_manager.h"
#include "shared/utils/french_dates.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kelza::calendar {

namespace {

constexpr int kAgendaBadgeSize = AppAvatarSize::xxl;

// The day of the month in white over the abbreviated month, on a navy square.
class DayBadge : public QWidget
{
public:
    // Both texts are fixed at construction, so a badge stands for one day throughout its life. Any
    // dot in the short month name is dropped.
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
        // Follows the theme's brightness, with the same choice DayCell makes for today's number on
        // its disc.
        const QColor text =
            theme.brightness == ui::Brightness::Dark ? theme.colorScheme.surface : theme.colorScheme.onPrimary;
        painter.setPen(text);
        // The number's half is moved down by xxs and the month's half loses xxs at its foot, which
        // brings the two lines closer together.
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
    // A little more room above a day than between its cards.
    row->setContentsMargins(0, AppSpacing::xs, 0, 0);
    row->setSpacing(AppSpacing::sm);
    row->addWidget(new DayBadge(day));
    auto *weekday = new ui::Label(french_dates::capitalised(french_dates::weekdayName(day.dayOfWeek())),
                                  [](const ui::ThemeData &t) { return t.textTheme.titleMedium; });
    weekday->setObjectName(QStringLiteral("agendaWeekday"));
    // The stretch gives the weekday the rest of the width, so the badge stays at the left.
    row->addWidget(weekday, 1);
    return box;
}

} // namespace

QList<CalEvent> Agenda::eventsOfMonth(const QList<CalEvent> &events, const QDate &month)
{
    QList<CalEvent> kept;
    for (const CalEvent &event : events) {
        // The year counts too: March 2024 is left out when March 2025 is shown.
        if (event.date.year() == month.year() && event.date.month() == month.month())
            kept.append(event);
    }
    return kept;
}

int Agenda::columnsAt(int width)
{
    // The limit is inclusive: a width exactly at the breakpoint already gets two columns.
    return width >= AppBreakpoints::twoPanes ? 2 : 1;
}

Agenda::Agenda(media::NetworkImageLoader *loader, OpenEvent open, QWidget *parent)
    : QScrollArea(parent)
    , m_list(new ui::RecordList<CalEvent>([](const CalEvent &event) { return event.key(); }))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setKeepsCardsOfLeavers(true);
    m_list->showCards(
        [loader, open = std::move(open)](const CalEvent &event) -> QWidget * {
            // The tap handler holds its own copies of the callback and the event, because it runs
            // long after this builder has returned.
            return new EventCard(loader, event, [open, event] { open(event); });
        },
        &Agenda::columnsAt);
    // A day is named by its ISO date: one heading per day, whatever the month shown.
    m_list->setSections([](const CalEvent &event) { return event.date.toString(Qt::ISODate); },
                        [](const QString &day) { return dayHeading(QDate::fromString(day, Qt::ISODate)); });
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_list);
    // Takes up the height a short month leaves over, so its cards stay at the top.
    column->addStretch();
    setWidget(content);
}

void Agenda::showMonth(const QList<CalEvent> &events, const QDate &month)
{
    // The events are already at hand, so they go in as loaded data; a month without events gives
    // an empty list.
    m_list->setValue(AsyncValue<QList<CalEvent>>::data(eventsOfMonth(events, month)));
}

} // namespace kelza::calendar
