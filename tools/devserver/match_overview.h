#pragma once

#include "server_context.h"

#include <QJsonObject>

namespace kelza::devserver {

// GET /matches/{id}/overview: the match, its events, officials' names, per-team counts of
// valid events and possession, scorers, player rankings, photos and both selections.
QJsonObject matchOverview(const ServerContext &context, const QJsonObject &match, qint64 viewerId);

} // namespace kelza::devserver
