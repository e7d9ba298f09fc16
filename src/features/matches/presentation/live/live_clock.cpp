/*
 * Rebuilds the clock from the list of events and keeps nothing between calls: clockOf walks the
 * events once, reads their times through parseClock and takes the running state from the last
 * match-level one. clockText turns seconds back into text.
 */
#include "features/matches/presentation/live/live_clock.h"

#include "features/matches/presentation/live/live_event_types.h"

#include <QStringList>

namespace kelza::live_console {

namespace {

constexpr qint64 kMatchInProgress = 1;

constexpr qint64 kNoTime = 0;

qint64 numberOrZero(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? value : 0;
}

} // namespace

ClockState clockOf(const MatchOverview &overview)
{
    ClockState clock;
    const GameEvent *lastMatchLevel = nullptr;
    for (const GameEvent &event : overview.events) {
        if (event.statut != 1)
            continue;
        // Overwritten by each valid event, so the last in list order wins, not the highest:
        // "46:00" followed by "45:10" leaves 2710.
        clock.seconds = parseClock(event.temps);
        if (event.idEquipe == 0)
            lastMatchLevel = &event;
    }
    clock.running =
        overview.match.statut == kMatchInProgress && lastMatchLevel && runningEvents().contains(lastMatchLevel->jeu);
    return clock;
}

qint64 parseClock(const QString &temps)
{
    const QStringList parts = temps.split(QLatin1Char(':'));
    if (parts.size() > 2)
        return kNoTime;
    // Splitting an empty text still gives one empty part, so the first part exists.
    const qint64 minutes = numberOrZero(parts.at(0));
    const qint64 seconds = parts.size() == 2 ? numberOrZero(parts.at(1)) : 0;
    if (minutes < 0 || minutes > kMaxClockMinutes || seconds < 0 || seconds > 59)
        return kNoTime;
    return minutes * 60 + seconds;
}

QString clockText(qint64 seconds)
{
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace kelza::live_console
