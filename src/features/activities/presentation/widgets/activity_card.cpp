#include "features/activities/presentation/widgets/activity_card.h"

#include "core/constants/app_theme.h"
#include "features/activities/presentation/widgets/activity_date_text.h"
#include "features/activities/presentation/widgets/activity_status_style.h"
#include "features/activities/presentation/widgets/date_badge_tile.h"
#include "platform/ui/label.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/card_parts.h"
#include "shared/widgets/status_badge.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kActivityBadgeSize = AppAvatarSize::header;
constexpr int kTeamLogo = AppAvatarSize::xl;
constexpr int kActivityOwnerAvatar = 22;

QWidget *headerRow(media::NetworkImageLoader *loader, const Activity &activity, const ActivityStatusStyle &style)
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::sm);
    row->addWidget(new DateBadgeTile(activity.date, style.color, kActivityBadgeSize,
                                     [](const ui::ThemeData &t) { return t.card.color; }),
                   0, Qt::AlignTop);

    auto *column = new QVBoxLayout;
    column->setSpacing(AppSpacing::xxs);
    auto *title =
        new ui::Label(activity.titre, [](const ui::ThemeData &t) { return t.textTheme.titleSmall.withWeight(700); });
    title->setObjectName(QStringLiteral("activityTitle"));
    title->setMaxLines(2);
    column->addWidget(title);
    if (activity.lieu && !activity.lieu->isEmpty())
        column->addWidget(iconTextLine(QStringLiteral("place"), *activity.lieu, QStringLiteral("activityPlace")));
    column->addWidget(iconTextLine(QStringLiteral("schedule"), activity_date_text::dateLine(activity),
                                   QStringLiteral("activityDate")));
    row->addLayout(column, 1);

    if (activity.team) {
        auto *logo = new AppAvatar(loader, activity.team->logo, activity.team->nom, kTeamLogo, true);
        logo->setObjectName(QStringLiteral("teamLogo"));
        row->addWidget(logo, 0, Qt::AlignTop);
    }
    return header;
}

QWidget *statusRow(media::NetworkImageLoader *loader, const Activity &activity, const ActivityStatusStyle &style)
{
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::xs);
    auto *badge = new StatusBadge(
        style.label, [color = style.color](const ui::ThemeData &t) { return color(t); }, style.icon);
    badge->setObjectName(QStringLiteral("activityStatus"));
    row->addWidget(badge);
    row->addStretch();
    if (activity.owner) {
        const QString name = activity.owner->fullName();
        auto *avatar = new AppAvatar(loader, activity.owner->avatar, name, kActivityOwnerAvatar);
        avatar->setObjectName(QStringLiteral("ownerAvatar"));
        row->addWidget(avatar);
        auto *owner = new ui::Label(name, [](const ui::ThemeData &t) {
            return t.textTheme.bodySmall.withColor(t.colorScheme.onSurfaceVariant);
        });
        owner->setElided(true);
        owner->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        owner->setObjectName(QStringLiteral("ownerName"));
        row->addWidget(owner);
    }
    return line;
}

} // namespace

ActivityCard::ActivityCard(media::NetworkImageLoader *loader, const Activity &activity, std::function<void()> onTap,
                           QWidget *actions, QWidget *parent)
    : SurfaceCard(content(loader, activity, actions), {AppSpacing::sm, AppSpacing::sm, AppSpacing::sm, AppSpacing::sm},
                  std::move(onTap), parent)
{
    setObjectName(QStringLiteral("activityCard"));
    setProperty("activityId", activity.id);
}

QWidget *ActivityCard::content(media::NetworkImageLoader *loader, const Activity &activity, QWidget *actions)
{
    const ActivityStatusStyle style = ActivityStatusStyle::of(activity.statut);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::xs);
    column->addWidget(headerRow(loader, activity, style));
    column->addWidget(statusRow(loader, activity, style));
    // The room a tile has to spare goes under its content, and the actions stay at its foot:
    // a card without actions shows no gap between its title and its status.
    column->addStretch();
    if (actions)
        column->addWidget(actions);
    return inner;
}

} // namespace kelza
