#pragma once

#include "server_context.h"

#include <QJsonObject>
#include <QList>

namespace kelza::devserver::demo_careers {

// Records that happened outside the platform's matches: a match event credited to a user
// without any match ("id_match" null).
inline const QString outsideEventsTable = QStringLiteral("career_events");

// Adds what a career shows beyond the clubs' current memberships: for the demo
// administrator an ended membership (statut 0) and an honorary post without a team; for
// the first player credited with a match event, a cancelled event (statut 0) in that
// match and an event recorded outside the platform's matches. Needs the demo matches.
void addCareerStates(ServerContext &context);

// The statistics' item of `event` recorded at `match`: the event with the match
// {"id", "date"}, its team {"id", "nom"} when the team is known and "created_at" the
// match's day ("date_debut").
QJsonObject eventItem(const RecordStore &store, QJsonObject event, const QJsonObject &match);

// The events credited to `userId` outside the platform's matches, oldest first.
QList<QJsonObject> eventsOutsideMatches(const RecordStore &store, qint64 userId);

} // namespace kelza::devserver::demo_careers
