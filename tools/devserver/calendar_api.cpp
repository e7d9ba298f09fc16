#include "calendar_api.h"

#include "activities_api.h"
#include "json_fields.h"
#include "matches.h"
#include "store_tables.h"

#include <QJsonArray>

#include <algorithm>
#include <optional>

namespace kelza::devserver {

namespace {

QString queryValue(const QUrlQuery &query, const char *key)
{
    return query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded).trimmed();
}

// The id a query names; none when the key is absent, 0 when it is no number.
std::optional<qint64> queryId(const QUrlQuery &query, const char *key)
{
    if (!query.hasQueryItem(QLatin1String(key)))
        return std::nullopt;
    return queryValue(query, key).toLongLong();
}

QDate dayOf(const QJsonObject &record, const QString &key)
{
    return QDate::fromString(record.value(key).toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

QString nameOf(const QJsonObject &record, const QString &key)
{
    return record.value(key).toObject().value(QStringLiteral("nom")).toString();
}

// Whether the search is empty or in one of the texts, any case.
bool passesSearch(const QStringList &texts, const QString &search)
{
    return search.isEmpty() || std::any_of(texts.cbegin(), texts.cend(), [&search](const QString &text) {
               return text.contains(search, Qt::CaseInsensitive);
           });
}

// The records kept, by day then time text.
struct Dated
{
    QDate day;
    QString time;
    QJsonObject record;
};

QJsonArray ordered(QList<Dated> records)
{
    std::stable_sort(records.begin(), records.end(),
                     [](const Dated &a, const Dated &b) { return a.day != b.day ? a.day < b.day : a.time < b.time; });
    QJsonArray array;
    for (const Dated &dated : records)
        array.append(dated.record);
    return array;
}

} // namespace

void CalendarApi::registerRoutes(Router &router)
{
    router.add("GET", QStringLiteral("/calendar"), Access::SignedIn,
               [this](const ApiCall &call) { return calendar(call); });
}

HttpResponse CalendarApi::calendar(const ApiCall &call) const
{
    const QUrlQuery &query = call.request.query;
    const QDate from = QDate::fromString(queryValue(query, "from"), QStringLiteral("yyyy-MM-dd"));
    const QDate to = QDate::fromString(queryValue(query, "to"), QStringLiteral("yyyy-MM-dd"));
    if (!from.isValid())
        return HttpResponse::validation(QStringLiteral("from"), QStringLiteral("La date de début est invalide."));
    if (!to.isValid() || to < from)
        return HttpResponse::validation(QStringLiteral("to"), QStringLiteral("La date de fin est invalide."));
    const std::optional<qint64> teamId = queryId(query, "team_id");
    const std::optional<qint64> competitionId = queryId(query, "competition_id");
    const QString search = queryValue(query, "search");
    auto inRange = [&from, &to](const QDate &day) { return day.isValid() && day >= from && day <= to; };

    QList<Dated> matches;
    for (const QJsonObject &match : m_context.store.all(matches::table)) {
        const QDate day = dayOf(match, QStringLiteral("date_debut"));
        if (!inRange(day))
            continue;
        if (teamId && intOf(match, QStringLiteral("id_equipe_domicile")) != *teamId &&
            intOf(match, QStringLiteral("id_equipe_exterieur")) != *teamId)
            continue;
        if (competitionId && intOf(match, QStringLiteral("id_competition")) != *competitionId)
            continue;
        if (!passesSearch({nameOf(match, QStringLiteral("home_team")), nameOf(match, QStringLiteral("away_team")),
                           nameOf(match, QStringLiteral("competition"))},
                          search))
            continue;
        matches.append({day, match.value(QStringLiteral("heure_debut")).toString(), match});
    }

    QList<Dated> activities;
    for (const QJsonObject &activity : m_context.store.all(tables::activities)) {
        const QDate day = dayOf(activity, QStringLiteral("date"));
        if (!inRange(day) || competitionId)
            continue;
        if (teamId && intOf(activity, QStringLiteral("id_equipe")) != *teamId)
            continue;
        if (!passesSearch({activity.value(QStringLiteral("titre")).toString(),
                           activity.value(QStringLiteral("contenu")).toString(),
                           nameOf(activity, QStringLiteral("team"))},
                          search))
            continue;
        activities.append(
            {day, activity.value(QStringLiteral("heure")).toString(), ActivitiesApi::shown(m_context.store, activity)});
    }

    return HttpResponse::json(200,
                              QJsonObject{{QStringLiteral("matches"), ordered(matches)},
                                          {QStringLiteral("activities"), ordered(activities)}});
}

} // namespace kelza::devserver
