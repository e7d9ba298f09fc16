#pragma once

#include <QString>

// The tables of the record store that endpoints and demo builders of several concerns
// read and write. A table one concern owns is named by that concern (matches::table,
// users::table, competitions::table...).
namespace kelza::devserver::tables {

inline const QString teams = QStringLiteral("teams");
inline const QString positions = QStringLiteral("positions");
inline const QString fields = QStringLiteral("fields");
inline const QString activities = QStringLiteral("activities");

} // namespace kelza::devserver::tables
