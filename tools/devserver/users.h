#pragma once

#include "record_store.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace kelza::devserver::users {

inline const QString table = QStringLiteral("users");

// The user whose e-mail (any case) or telephone (blanks, dots and dashes ignored)
// is the identifier.
std::optional<QJsonObject> findByIdentifier(const RecordStore &store, const QString &identifier);
std::optional<QJsonObject> findByTelephone(const RecordStore &store, const QString &telephone);
std::optional<QJsonObject> findByEmail(const RecordStore &store, const QString &email);

QString normalizedTelephone(const QString &telephone);

// Manager: statut 3 or more, or an administrator.
bool isManager(const QJsonObject &user);
bool isAdmin(const QJsonObject &user);
// Whether the user is an administrator who is not blocked and no other such one exists: the
// platform would be left without one if they went.
bool isLastActiveAdmin(const RecordStore &store, const QJsonObject &user);

// The person reference other records carry: id, nom, prenoms, avatar.
QJsonObject personRef(const QJsonObject &user);

// A reference to a user that a record keeps (its "id" and some of the account's keys: "nom",
// "prenoms", "avatar", "email"…), each of those keys as the account holds it now, the others
// (a pivot) as kept. As kept when it is no reference or its account is gone.
QJsonValue currentRef(const RecordStore &store, const QJsonValue &reference);
// The same for each reference of a list.
QJsonArray currentRefs(const RecordStore &store, const QJsonArray &references);
// {"owner": the record's owner as the account is now}; empty when the record names none.
QJsonObject ownerNow(const RecordStore &store, const QJsonObject &record);

} // namespace kelza::devserver::users
