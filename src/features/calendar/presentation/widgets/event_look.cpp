#include "features/calendar/presentation/widgets/event_look.h"

#include "platform/ui/theme_data.h"

#include <algorithm>
#include <array>

namespace kelza::calendar {

ui::ColorRole kindColor(bool isMatch)
{
    return ui::ColorRole::status(isMatch ? &ui::StatusColors::accent : &ui::StatusColors::warning);
}

QColor todayColor(const ui::ThemeData &theme)
{
    return theme.brightness == ui::Brightness::Dark ? theme.colorScheme.onSurface : theme.status.ink;
}

StatusLook statusLook(bool isMatch, qint64 status)
{
    struct Entry
    {
        const char16_t *match;
        const char16_t *activity;
        QColor ui::StatusColors::*color;
    };
    static const std::array<Entry, 4> entries{{
        {u"À venir", u"Activité future", &ui::StatusColors::accent},
        {u"En cours", u"Activité en cours", &ui::StatusColors::warning},
        {u"Annulé", u"Activité annulée", &ui::StatusColors::danger},
        {u"Terminé", u"Activité terminée", &ui::StatusColors::success},
    }};
    const Entry &entry = entries.at(std::size_t(std::clamp<qint64>(status, 0, 3)));
    return {QString::fromUtf16(isMatch ? entry.match : entry.activity), ui::ColorRole::status(entry.color)};
}

} // namespace kelza::calendar
