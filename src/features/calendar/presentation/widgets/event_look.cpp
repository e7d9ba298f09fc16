#include "features/calendar/presentation/widgets/event_look.h"

#include "core/constants/app_theme.h"
#include "platform/ui/theme_data.h"

#include <algorithm>
#include <array>

namespace kelza::calendar {

QColor kindColor(bool isMatch)
{
    return isMatch ? AppColors::primary : AppColors::warning;
}

QColor todayColor(const ui::ThemeData &theme)
{
    return theme.brightness == ui::Brightness::Dark ? theme.colorScheme.onSurface : AppColors::navy;
}

StatusLook statusLook(bool isMatch, qint64 status)
{
    struct Entry
    {
        const char16_t *match;
        const char16_t *activity;
        QColor color;
    };
    static const std::array<Entry, 4> entries{{
        {u"À venir", u"Activité future", AppColors::primary},
        {u"En cours", u"Activité en cours", AppColors::warning},
        {u"Annulé", u"Activité annulée", AppColors::danger},
        {u"Terminé", u"Activité terminée", AppColors::success},
    }};
    const Entry &entry = entries.at(std::size_t(std::clamp<qint64>(status, 0, 3)));
    return {QString::fromUtf16(isMatch ? entry.match : entry.activity), entry.color};
}

} // namespace kelza::calendar
