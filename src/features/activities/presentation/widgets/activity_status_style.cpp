#include "features/activities/presentation/widgets/activity_status_style.h"

#include "features/activities/data/models/activity.h"

namespace kelza {

ActivityStatusStyle ActivityStatusStyle::of(qint64 statut)
{
    const QString label = ActivityStatus::label(statut);
    switch (statut) {
    case 1:
        return {label, [](const ui::ThemeData &t) { return t.status.warning; }, QStringLiteral("play_circle_filled")};
    case 2:
        return {label, [](const ui::ThemeData &t) { return t.colorScheme.error; }, QStringLiteral("cancel")};
    case 3:
        return {label, [](const ui::ThemeData &t) { return t.status.success; }, QStringLiteral("check_circle")};
    default:
        return {label, [](const ui::ThemeData &t) { return t.status.info; }, QStringLiteral("schedule")};
    }
}

} // namespace kelza
