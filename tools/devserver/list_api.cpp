#include "list_api.h"

#include "activities_api.h"
#include "conversations_api.h"
#include "matches_api.h"
#include "news_api.h"
#include "page_text.h"
#include "paging.h"
#include "teams_api.h"
#include "users.h"

#include <QJsonArray>

namespace kelza::devserver {

namespace {

bool ownNotification(const QJsonObject &record, const QJsonObject &user, const RecordStore &)
{
    return record.value(QStringLiteral("id_destinataire")).toInteger() == user.value(QStringLiteral("id")).toInteger();
}

// The record's owner as the account is now.
QJsonObject currentOwner(const QJsonObject &record, const QJsonObject &, const RecordStore &store)
{
    return users::ownerNow(store, record);
}

QJsonObject conversationFields(const QJsonObject &group, const QJsonObject &user, const RecordStore &store)
{
    return ConversationsApi::shownTo(store, group, recordId(user));
}

} // namespace

QList<ListedResource> ListApi::resources()
{
    return {
        {QStringLiteral("/teams"), QStringLiteral("teams"), {}, false, {}, 0, false, &TeamsApi::shownFields},
        {QStringLiteral("/matches"), QStringLiteral("matches"), {}, true, &MatchesApi::listedBy, 100},
        {QStringLiteral("/competitions"), QStringLiteral("competitions"), {}, true, {}, 0, false, currentOwner},
        {QStringLiteral("/fields"), QStringLiteral("fields")},
        {QStringLiteral("/activities"),
         QStringLiteral("activities"),
         {},
         true,
         &ActivitiesApi::listedBy,
         100,
         true,
         &ActivitiesApi::peopleNow},
        {QStringLiteral("/news"),
         QStringLiteral("news"),
         &NewsApi::isVisibleTo,
         false,
         {},
         0,
         false,
         &NewsApi::shownTo},
        {QStringLiteral("/conversations"),
         QStringLiteral("conversations"),
         &ConversationsApi::isListedFor,
         false,
         {},
         0,
         true,
         conversationFields,
         true,
         myGroupsWindow},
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
    const RecordStore &store = m_context.store;
    const QList<QJsonObject> rows = store.all(resource.table);
    QList<QJsonObject> listed;
    QList<qsizetype> positions;
    QList<ChangeKey> keys;
    const RecordTest passes = resource.filter ? resource.filter(store, query, call.user) : RecordTest();
    for (const qsizetype i : visiblePositions(resource, call.user, rows)) {
        const QJsonObject &record = rows.at(i);
        if (passes && !passes(record))
            continue;
        listed.append(record);
        positions.append(i);
        keys.append(m_changeKeys.at(store, resource.table, i, record));
    }
    PageRequest request = pageRequest(query, resource.wholeByDefault ? 0 : m_perPage, resource.maxPerPage);
    if (resource.newestFirst)
        request.order = ChangeOrder::newestFirst;
    std::optional<PageSlice> slice = pageSlice(keys, query, request.perPage, request.order);
    if (!slice) {
        return HttpResponse::validation(QStringLiteral("updated_since"),
                                        QStringLiteral("La date updated_since est invalide."));
    }
    if (resource.window && slice->items.size() > resource.window->maxItems)
        slice->items.resize(resource.window->maxItems);
    ShownFields shown;
    if (resource.shown)
        shown = [&resource, &call, &store](const QJsonObject &record) {
            return resource.shown(record, call.user, store);
        };
    HttpResponse response{
        200, "application/json",
        pageText(store, resource.table, listed, positions, *slice, shown, m_shownTexts, recordId(call.user))};
    // A list read whole, oldest change first, keeps its newest changes when it is too long
    // for one answer; pages keep their first items, so that a pull goes on from the last.
    if (request.perPage == 0 && request.order == ChangeOrder::oldestFirst)
        response.oldestFirst = {QStringLiteral("data")};
    return response;
}

QList<qsizetype> ListApi::visiblePositions(const ListedResource &resource, const QJsonObject &user,
                                           const QList<QJsonObject> &rows) const
{
    const RecordStore &store = m_context.store;
    auto work = [&] {
        QList<qsizetype> positions;
        positions.reserve(rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (!resource.visible || resource.visible(rows.at(i), user, store))
                positions.append(i);
        }
        return positions;
    };
    if (!resource.visible)
        return work();
    return m_visible.value(store, std::pair(resource.path, recordId(user)), work);
}

HttpResponse ListApi::detail(const ListedResource &resource, const ApiCall &call) const
{
    const auto record = m_context.store.find(resource.table, call.ids.first());
    if (!record || (resource.visible && !resource.visible(*record, call.user, m_context.store)))
        return HttpResponse::message(404, QStringLiteral("Ressource introuvable."));
    return HttpResponse::json(
        200, resource.shown ? withFields(*record, resource.shown(*record, call.user, m_context.store)) : *record);
}

} // namespace kelza::devserver
