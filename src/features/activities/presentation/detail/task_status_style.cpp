#include "features/activities/presentation/detail/task_status_style.h"

#include "features/activities/data/models/activity_task.h"
#include "platform/ui/theme_data.h"

namespace kelza {

TaskStatusStyle TaskStatusStyle::of(qint64 statut)
{
    const QString label = TaskStatus::label(statut);
    switch (statut) {
    case 1:
        return {label, [](const ui::ThemeData &t) { return t.status.info; }, QStringLiteral("thumb_up")};
    case 2:
        return {label, [](const ui::ThemeData &t) { return t.status.success; }, QStringLiteral("check_circle")};
    case 3:
        return {label, [](const ui::ThemeData &t) { return t.colorScheme.error; }, QStringLiteral("cancel")};
    default:
        return {label, [](const ui::ThemeData &t) { return t.colorScheme.outline; }, QStringLiteral("schedule")};
    }
}

} // namespace kelza
