#include "features/calendar/presentation/widgets/day_events.h"

#include "core/constants/app_theme.h"
#include "features/calendar/presentation/widgets/event_card.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "shared/utils/french_dates.h"
#include "shared/widgets/surface_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza::calendar {

namespace {

constexpr int kDayEventIconSize = 22;

QWidget *nothingPlanned()
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::sm);
    row->addWidget(new ui::GlyphIcon(
        QStringLiteral("event_busy"), kDayEventIconSize,
        [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return t.colorScheme.onSurfaceVariant; }));
    row->addWidget(new ui::Label(QStringLiteral("Rien de prévu ce jour-là."),
                                 [](const ui::ThemeData &t) {
                                     return t.textTheme.bodyMedium.withColor(t.colorScheme.onSurfaceVariant);
                                 }),
                   1);
    return new SurfaceCard(box);
}

} // namespace

DayEvents::DayEvents(media::NetworkImageLoader *loader, const QDate &day, const QList<CalEvent> &events, OpenEvent open,
                     QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::sm);
    auto *heading = new QHBoxLayout;
    auto *title = new ui::Label(french_dates::capitalised(french_dates::dayTitle(day)),
                                [](const ui::ThemeData &t) { return t.textTheme.titleMedium; });
    title->setObjectName(QStringLiteral("dayTitle"));
    heading->addWidget(title, 1);
    auto *count = new ui::Label(QStringLiteral("%1 événement(s)").arg(events.size()), [](const ui::ThemeData &t) {
        return t.textTheme.labelMedium.withColor(t.colorScheme.onSurfaceVariant);
    });
    count->setObjectName(QStringLiteral("dayCount"));
    heading->addWidget(count);
    column->addLayout(heading);
    if (events.isEmpty())
        column->addWidget(nothingPlanned());
    for (const CalEvent &event : events)
        column->addWidget(new EventCard(loader, event, [open, event] { open(event); }));
    column->addStretch();
}

DayPanel::DayPanel(media::NetworkImageLoader *loader, const QDate &day, const QList<CalEvent> &events, OpenEvent open,
                   QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(new DayEvents(loader, day, events, std::move(open)));
}

} // namespace kelza::calendar
