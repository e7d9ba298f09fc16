#include "player_figures.h"

#include "record_store.h"

#include <algorithm>

namespace kelza::devserver::player_figures {

bool counts(const QJsonObject &event)
{
    return event.value(QStringLiteral("statut")).toInteger() == 1;
}

void sortNewestFirst(QList<QJsonObject> &evaluations)
{
    std::stable_sort(evaluations.begin(), evaluations.end(), [](const QJsonObject &a, const QJsonObject &b) {
        const QString aTime = a.value(QStringLiteral("created_at")).toString();
        const QString bTime = b.value(QStringLiteral("created_at")).toString();
        if (aTime != bTime)
            return aTime > bTime;
        return recordId(a) > recordId(b);
    });
}

} // namespace kelza::devserver::player_figures
