#pragma once

#include <QJsonObject>
#include <QList>
#include <QUrlQuery>

#include <optional>

namespace kelza::devserver {

// One page of a list answer: {"current_page", "data", "last_page", "per_page", "total"}.
// Items are ordered by "updated_at", oldest first (then by id), so that a client that
// pulls with "updated_since" set to the newest change time it has seen moves forward
// through every change. "updated_since" keeps the items changed at or after that
// instant; "page" counts from 1. None when "updated_since" is not an ISO-8601 date-time.
std::optional<QJsonObject> listPage(QList<QJsonObject> items, const QUrlQuery &query, int perPage);

} // namespace kelza::devserver
