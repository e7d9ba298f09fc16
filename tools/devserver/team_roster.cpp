#include "team_roster.h"

#include "users.h"

namespace kelza::devserver::team_roster {

QList<qint64> memberIds(const RecordStore &store, qint64 teamId)
{
    QList<qint64> ids;
    for (const QJsonObject &post : store.withValue(postsTable, QStringLiteral("id_equipe"), teamId)) {
        const qint64 userId = post.value(QStringLiteral("id_utilisateur")).toInteger();
        if (!ids.contains(userId) && store.find(users::table, userId))
            ids.append(userId);
    }
    return ids;
}

QJsonObject withMemberCount(const RecordStore &store, QJsonObject team)
{
    const QJsonObject fields = memberCountFields(store, team);
    for (auto field = fields.begin(); field != fields.end(); ++field)
        team.insert(field.key(), field.value());
    return team;
}

QJsonObject memberCountFields(const RecordStore &store, const QJsonObject &team)
{
    const qint64 count = memberIds(store, recordId(team)).size();
    QJsonObject fields{{QStringLiteral("members_count"), count}};
    QJsonObject statistics = team.value(QStringLiteral("statistics")).toObject();
    if (statistics.contains(QStringLiteral("members_count"))) {
        statistics.insert(QStringLiteral("members_count"), count);
        fields.insert(QStringLiteral("statistics"), statistics);
    }
    return fields;
}

} // namespace kelza::devserver::team_roster
