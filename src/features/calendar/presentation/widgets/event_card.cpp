#include "features/calendar/presentation/widgets/event_card.h"

#include "core/constants/app_theme.h"
#include "features/calendar/presentation/widgets/color_mark.h"
#include "features/calendar/presentation/widgets/event_look.h"
#include "platform/ui/label.h"
#include "platform/ui/wrap_layout.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/status_badge.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza::calendar {

namespace {

constexpr int kEventLogoSize = AppAvatarSize::lg;
constexpr int kStripeWidth = 4; // kit: allow the colour stripe at the card's edge

QWidget *eventBadges(const CalEvent &event)
{
    auto *box = new QWidget;
    auto *row = new ui::WrapLayout(AppSpacing::xs, AppSpacing::xxs, box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(
        event.isMatch ? new StatusBadge(QStringLiteral("Match"), kindColor(true), QStringLiteral("sports_soccer"))
                      : new StatusBadge(QStringLiteral("Activité"), kindColor(false), QStringLiteral("sticky_note_2")));
    const StatusLook status = statusLook(event.isMatch, event.status);
    row->addWidget(new StatusBadge(status.label, status.color));
    if (!event.time.isEmpty()) {
        row->addWidget(new StatusBadge(
            QStringLiteral("à ") + event.time, [](const ui::ThemeData &t) { return t.colorScheme.onSurfaceVariant; },
            QStringLiteral("schedule")));
    }
    return box;
}

QWidget *content(media::NetworkImageLoader *loader, const CalEvent &event)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::sm);
    auto *stripe = new ColorMark(kindColor(event.isMatch));
    stripe->setFixedWidth(kStripeWidth);
    row->addWidget(stripe);

    auto *column = new QVBoxLayout;
    column->setSpacing(AppSpacing::xs);
    auto *head = new QHBoxLayout;
    head->setSpacing(AppSpacing::sm);
    head->addWidget(new AppAvatar(loader, event.imageUrl, event.title, kEventLogoSize, true), 0, Qt::AlignTop);
    auto *title = new ui::Label(event.title, [](const ui::ThemeData &t) { return t.textTheme.titleSmall; });
    title->setObjectName(QStringLiteral("eventTitle"));
    title->setMaxLines(2);
    head->addWidget(title, 1);
    column->addLayout(head);
    column->addWidget(eventBadges(event));
    auto *subtitle = new ui::Label(event.subtitle, [](const ui::ThemeData &t) {
        return t.textTheme.bodyMedium.withColor(t.colorScheme.onSurfaceVariant);
    });
    subtitle->setWordWrap(true);
    column->addWidget(subtitle);
    if (!event.detail.isEmpty()) {
        auto *detail = new ui::Label(event.detail, [](const ui::ThemeData &t) {
            return t.textTheme.bodySmall.withColor(t.colorScheme.onSurfaceVariant);
        });
        detail->setWordWrap(true);
        column->addWidget(detail);
    }
    column->addWidget(new ui::Label(QStringLiteral("En savoir plus"), [](const ui::ThemeData &t) {
        return t.textTheme.labelLarge.withColor(kindColor(true)(t)).withWeight(600);
    }));
    row->addLayout(column, 1);
    return box;
}

} // namespace

EventCard::EventCard(media::NetworkImageLoader *loader, const CalEvent &event, std::function<void()> onOpen,
                     QWidget *parent)
    : SurfaceCard(content(loader, event), {AppSpacing::sm, AppSpacing::sm, AppSpacing::md, AppSpacing::sm},
                  std::move(onOpen), parent)
{
    setAccessibleName(event.title);
}

} // namespace kelza::calendar
