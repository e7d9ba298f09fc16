/*
 * Shows one day's events in a single column under a title and a count, with a notice when there
 * are none. The constructor builds all the parts once; showDay() then only changes the texts, the
 * notice's visibility and the list's value. The scrolling variant adds no logic of its own: it
 * wraps the same widget, and days are set on it through dayEvents().
 */
#include "features/calendar/presentation/widgets/day_events.h"

#include "core/constants/app_theme.h"
#include "features/calendar/presentation/widgets/event_card.h"
#include "platform/ui/card_view.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/record_list.h"
#include "shared/utils/french_dates.h"
#include "shared/widgets/surface_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza::calendar {

namespace {

constexpr int kDayEventIconSize = AppAvatarSize::xs;

QWidget *nothingPlanned()
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::sm);
    // The colours here and below are functions of the theme and not fixed values, so they can be
    // looked up again for another theme.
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

DayEvents::DayEvents(media::NetworkImageLoader *loader, OpenEvent open, QWidget *parent)
    : QWidget(parent)
    , m_title(new ui::Label(QString(), [](const ui::ThemeData &t) { return t.textTheme.titleMedium; }))
    , m_count(new ui::Label(
          QString(),
          [](const ui::ThemeData &t) { return t.textTheme.labelMedium.withColor(t.colorScheme.onSurfaceVariant); }))
    , m_nothing(nothingPlanned())
    , m_list(new ui::RecordList<CalEvent>([](const CalEvent &event) { return event.key(); }))
{
    auto *heading = new QWidget;
    auto *row = new QHBoxLayout(heading);
    row->setContentsMargins(0, 0, 0, 0);
    m_title->setObjectName(QStringLiteral("dayTitle"));
    row->addWidget(m_title, 1);
    m_count->setObjectName(QStringLiteral("dayCount"));
    row->addWidget(m_count);
    // The heading and the notice are headers of the list, not widgets beside it, so the notice can
    // show while the list has no rows.
    m_list->addHeader(heading, AppSpacing::sm);
    m_list->addHeader(m_nothing, AppSpacing::sm);
    m_list->setKeepsCardsOfLeavers(true);
    m_list->showCards(
        [loader, open = std::move(open)](const CalEvent &event) -> QWidget * {
            // The card's handler copies the callback and the event, so it does not depend on the
            // list passed to showDay() still existing.
            return new EventCard(loader, event, [open, event] { open(event); });
        },
        ui::singleColumn());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_list);
    // Keeps the list at the top when the widget is taller than its content.
    column->addStretch();
}

void DayEvents::showDay(const QDate &day, const QList<CalEvent> &events)
{
    m_title->setText(french_dates::capitalised(french_dates::dayTitle(day)));
    m_count->setText(QStringLiteral("%1 événement(s)").arg(events.size()));
    // Set at each call, since the same notice serves one day after another and must disappear
    // again when events follow an empty day.
    m_nothing->setVisible(events.isEmpty());
    m_list->setValue(AsyncValue<QList<CalEvent>>::data(events));
}

DayPanel::DayPanel(media::NetworkImageLoader *loader, OpenEvent open, QWidget *parent)
    : QScrollArea(parent)
    , m_events(new DayEvents(loader, std::move(open)))
{
    setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport, which suits a column without a horizontal
    // scroll bar.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list was created without a parent; the scroll area takes ownership of it here.
    setWidget(m_events);
}

} // namespace kelza::calendar
