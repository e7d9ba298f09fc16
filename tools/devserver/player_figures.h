#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

namespace kelza::devserver::player_figures {

// The match-event labels the players' counters are made of.
inline const QString goalEvent = QStringLiteral("Buts Marqués");
inline const QString assistEvent = QStringLiteral("Passes Décisives");

// Whether a match event counts in a player's figures: a cancelled one (any "statut" but 1)
// is listed but counts for nothing, in a team's member counters as in the user's statistics.
bool counts(const QJsonObject &event);

// Orders skill evaluations newest first: by "created_at", and of two written at the same
// moment, the one recorded last first. A reader taking the first evaluation of a skill gets
// the latest value.
void sortNewestFirst(QList<QJsonObject> &evaluations);

} // namespace kelza::devserver::player_figures
