#pragma once

#include "features/matches/data/models/match_overview.h"

#include <QString>
#include <QtGlobal>

// The match clock of the live console, derived from the events the server holds.
namespace kelza::live_console {

// The clock as an overview sets it: where it stands and whether it advances.
struct ClockState
{
    qint64 seconds = 0;
    bool running = false;

    bool operator==(const ClockState &) const = default;
};

// The clock of `overview`: the time of its last valid event (a team's or the match's), and
// running only while the match is in progress and its last valid match-level event starts
// or resumes play. A match in progress without any match-level event is stopped.
ClockState clockOf(const MatchOverview &overview);

// The longest clock the console reads, in minutes.
inline constexpr qint64 kMaxClockMinutes = 999;

// "MM:SS" in seconds: "45:30" 2730, "45" 2700; an unreadable part counts 0 ("45:xx" 2700,
// "ab:30" 30); any other shape ("1:2:3", "") 0. A time that is no clock, with negative
// minutes or seconds, minutes past kMaxClockMinutes or seconds past 59 ("-5", "45:75",
// "153722867280912931:00"), reads as no time: 0.
qint64 parseClock(const QString &temps);

// The minutes and seconds, each at least two digits, the minutes not capped: 6005 "100:05".
QString clockText(qint64 seconds);

} // namespace kelza::live_console
