/*
 * Turns a written date-time into its French age by trying larger and larger units until one fits.
 */
#include "features/media/data/media_gallery_time.h"

#include "features/matches/data/match_date_text.h"
#include "platform/system/clock.h"

namespace kelza::media_gallery {

QString timeAgo(const std::optional<QString> &text, const Clock &clock)
{
    const std::optional<WrittenDateTime> written = WrittenDateTime::parse(text.value_or(QString()));
    if (!written)
        return {};
    // Whole units, truncated toward zero: a future date gives negative minutes.
    const qint64 elapsedMs = written->instant().msecsTo(clock.now());
    const qint64 minutes = elapsedMs / 60'000;
    if (minutes < 1)
        return QStringLiteral("à l'instant");
    if (minutes < 60)
        return QStringLiteral("il y a %1 min").arg(minutes);
    // Counted from the full elapsed time, not from the minutes left over: 119 minutes give 1 h,
    // and 47 hours give 1 j.
    const qint64 hours = elapsedMs / 3'600'000;
    if (hours < 24)
        return QStringLiteral("il y a %1 h").arg(hours);
    const qint64 days = elapsedMs / 86'400'000;
    if (days >= 30)
        return match_widgets::formatDateFr(text, false);
    return QStringLiteral("il y a %1 j").arg(days);
}

} // namespace kelza::media_gallery
