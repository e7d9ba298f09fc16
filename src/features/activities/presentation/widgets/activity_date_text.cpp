#include "features/activities/presentation/widgets/activity_date_text.h"

#include "features/activities/data/models/activity.h"
#include "shared/utils/social_utils.h"

namespace kelza::activity_date_text {

namespace {
constexpr qsizetype kTimeLength = 5;
}

QString hhmm(const QString &time)
{
    return time.left(kTimeLength);
}

QString dateLine(const Activity &activity)
{
    QString line = QStringLiteral("Le ") + formatLongDate(activity.date.value_or(QString()));
    if (activity.heure && !activity.heure->isEmpty())
        line += QStringLiteral(" à ") + hhmm(*activity.heure);
    return line;
}

} // namespace kelza::activity_date_text
