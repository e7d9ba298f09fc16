#pragma once

#include "record_store.h"

#include <QJsonObject>
#include <QString>

// Lookups and records the demo builders share.
namespace kelza::devserver::demo_records {

// The demo manager's account, organiser of the demo's own matches and activities.
inline const QString managerEmail = QStringLiteral("gestionnaire@kelza.test");

// The team called `name`, or an empty object.
QJsonObject teamNamed(const RecordStore &store, const QString &name);

// Gives `official` the club-wide official post `post` (no team, no category), created at
// `createdAt`.
void addOfficialPost(RecordStore &store, const QJsonObject &official, const QString &post, const QString &createdAt);

} // namespace kelza::devserver::demo_records
