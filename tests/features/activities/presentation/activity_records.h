#pragma once

#include "features/activities/data/models/activity.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_reader.h"

#include <QByteArray>
#include <QString>

namespace kelza::test {

// An activity as the server writes it: `id`, organised by `owner`, with its status, day and
// title.
inline QByteArray activityJson(qint64 id, qint64 owner, int statut, const QString &date,
                               const QString &title = QStringLiteral("Entraînement"))
{
    return QStringLiteral(R"({"id": %1, "id_utilisateur": %2, "titre": "%3", "statut": %4, "date": %5})")
        .arg(id)
        .arg(owner)
        .arg(title)
        .arg(statut)
        .arg(date.isEmpty() ? QStringLiteral("null") : QLatin1Char('"') + date + QLatin1Char('"'))
        .toUtf8();
}

inline Activity activityOf(const QByteArray &json)
{
    return Activity::fromJson(json::objectValue(json::parseJson(json)));
}

} // namespace kelza::test
