#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace kelza {

// One skill evaluation to record for a user.
struct NewPerformance
{
    qint64 userId = 0;
    std::optional<qint64> activityId;
    qint64 teamId = 0;
    QString performance;
    double valeur = 0.0;
    std::optional<QString> categorie;
    std::optional<QString> type;
};

} // namespace kelza
