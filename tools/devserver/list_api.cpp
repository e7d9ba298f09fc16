#include "list_api.h"

#include "activities_api.h"
#include "conversations_api.h"
#include "matches_api.h"
#include "news_api.h"
#include "paging.h"
#include "team_roster.h"

#include <QJsonArray>

namespace kelza::devserver {

namespace {

std::optional<QJsonObject> everyone(const QJsonObject &record, const QJsonObject &, const RecordStore &)
{
    return record;
}

std::optional<QJsonObject> ownNotification(const QJsonObject &record, const QJsonObject &user, const RecordStore &)
{
    if (record.value(QStringLiteral("id_destinataire")).toInteger() != user.value(QStringLiteral("id")).toInteger())
        return std::nullopt;
    return record;
}

// A team with its member count computed from its posts.
QJsonObject countedTeam(const QJsonObject &record, const RecordStore &store)
{
    return team_roster::withMemberCount(store, record);
}

} // namespace

QList<ListedResource> ListApi::resources()
{
    return {
        {QStringLiteral("/teams"), QStringLiteral("teams"), everyone, false, {}, 0, false, countedTeam},
        {QStringLiteral("/matches"), QStringLiteral("matches"), everyone, true, &MatchesApi::listed, 100},
        {QStringLiteral("/competitions"), QStringLiteral("competitions"), everyone},
        {QStringLiteral("/fields"), QStringLiteral("fields"), everyone},
        {QStringLiteral("/activities"), QStringLiteral("activities"), everyone, true, &ActivitiesApi::listed, 100,
         true},
        {QStringLiteral("/news"), QStringLiteral("news"), &NewsApi::listed, false},
        {QStringLiteral("/conversations"),
         QStringLiteral("conversations"),
         &ConversationsApi::listed,
         false,
         {},
         0,
         true},
        {QStringLiteral("/notifications"), QStringLiteral("notifications"), ownNotification},
    };
}

void ListApi::registerRoutes(Router &router)
{
    for (const ListedResource &resource : resources()) {
        router.add("GET", resource.path, Access::SignedIn,
                   [this, resource](const ApiCall &call) { return list(resource, call); });
        if (resource.withDetail) {
            router.add("GET", resource.path + QStringLiteral("/{id}"), Access::SignedIn,
                       [this, resource](const ApiCall &call) { return detail(resource, call); });
        }
    }
}

HttpResponse ListApi::list(const ListedResource &resource, const ApiCall &call) const
{
    const QUrlQuery &query = call.request.query;
    QList<QJsonObject> visible;
    for (const QJsonObject &record : m_context.store.all(resource.table)) {
        if (resource.filter && !resource.filter(m_context.store, record, query, call.user))
            continue;
        if (auto view = resource.view(record, call.user, m_context.store))
            visible.append(*view);
    }
    const PageRequest request = pageRequest(query, resource.wholeByDefault ? 0 : m_perPage, resource.maxPerPage);
    auto page = listPage(visible, query, request.perPage, request.order);
    if (!page) {
        return HttpResponse::validation(QStringLiteral("updated_since"),
                                        QStringLiteral("La date updated_since est invalide."));
    }
    if (resource.pageView) {
        QJsonArray data;
        for (const QJsonValue &record : page->value(QStringLiteral("data")).toArray())
            data.append(resource.pageView(record.toObject(), m_context.store));
        page->insert(QStringLiteral("data"), data);
    }
    return HttpResponse::json(200, *page);
}

HttpResponse ListApi::detail(const ListedResource &resource, const ApiCall &call) const
{
    const auto record = m_context.store.find(resource.table, call.ids.first());
    const auto view = record ? resource.view(*record, call.user, m_context.store) : std::nullopt;
    if (!view)
        return HttpResponse::message(404, QStringLiteral("Ressource introuvable."));
    return HttpResponse::json(200, resource.pageView ? resource.pageView(*view, m_context.store) : *view);
}

} // namespace kelza::devserver
