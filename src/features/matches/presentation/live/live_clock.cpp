#include "features/matches/presentation/live/live_clock.h"

#include "features/matches/presentation/live/live_event_types.h"

#include <QStringList>

namespace kelza::live_console {

namespace {

constexpr qint64 kMatchInProgress = 1;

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
    if (parts.size() == 2)
        return numberOrZero(parts.at(0)) * 60 + numberOrZero(parts.at(1));
    if (parts.size() == 1)
        return numberOrZero(parts.at(0)) * 60;
    return 0;
}

QString clockText(qint64 seconds)
{
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace kelza::live_console
