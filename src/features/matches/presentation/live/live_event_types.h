#pragma once

#include <QSet>
#include <QStringList>

// The event types the live console records and reads. They are sent as the event's "jeu"
// exactly as written: the server and the other screens key their statistics by them.
namespace kelza::live_console {

// The nine events of a team, in the order of its panel.
const QStringList &teamEvents();
// The eleven game statistics, in the order of the panel's collapsed section.
const QStringList &gameStatistics();
// The match-level events after which the clock runs.
const QSet<QString> &runningEvents();

} // namespace kelza::live_console
