#pragma once

#include "record_store.h"

#include <QJsonObject>
#include <QList>

namespace kelza::devserver::team_roster {

inline const QString postsTable = QStringLiteral("positions");

// The users who hold a post in the team, in the order of their first post; a post whose
// account is gone counts for nobody.
QList<qint64> memberIds(const RecordStore &store, qint64 teamId);

// The team as answered: its "members_count", and that of its statistics where they carry
// one, counted from its posts, so that they always agree with its member list.
QJsonObject withMemberCount(const RecordStore &store, QJsonObject team);
// What withMemberCount() sets on the team: "members_count", and "statistics" where they carry one.
QJsonObject memberCountFields(const RecordStore &store, const QJsonObject &team);

} // namespace kelza::devserver::team_roster
