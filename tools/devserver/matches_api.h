#pragma once

#include "router.h"
#include "server_context.h"

#include <QJsonObject>
#include <QUrlQuery>

#include <functional>
#include <optional>

namespace kelza::devserver {

// One match's overview, creating and editing a match (a friendly match against another
// manager's team becomes a proposal to that manager), running it (start, pause, resume,
// end, each adding its event of the match), recording and cancelling events, and the
// teams' selections.
class MatchesApi
{
public:
    explicit MatchesApi(ServerContext &context)
        : m_context(context)
    { }

    void registerRoutes(Router &router);

    // The test a match must pass for the filters of GET /matches in `query`: "status",
    // "competition_id", "categorie", "genre", "nom" (in either team's name, any case) and
    // "mine" = 1 (created by the user, or between teams of which one is the user's). Empty when
    // none is asked.
    static std::function<bool(const QJsonObject &match)> listedBy(const RecordStore &store, const QUrlQuery &query,
                                                                  const QJsonObject &user);

private:
    HttpResponse overview(const ApiCall &call) const;
    HttpResponse create(const ApiCall &call);
    HttpResponse edit(const ApiCall &call);
    // The match's fields from a create or edit body, or the answer refusing it.
    std::optional<HttpResponse> readDraft(const QJsonObject &body, QJsonObject &match) const;

    // The handler of a play request on a match the caller may run.
    RouteHandler running(HttpResponse (MatchesApi::*handler)(QJsonObject match));
    HttpResponse start(QJsonObject match);
    HttpResponse pause(QJsonObject match);
    HttpResponse resume(QJsonObject match);
    HttpResponse end(QJsonObject match);

    HttpResponse addEvent(const ApiCall &call);
    HttpResponse setEventStatus(const ApiCall &call);
    HttpResponse toggleSelection(const ApiCall &call);

    // Appends the match event at the current clock and stores the match.
    void record(QJsonObject &match, const QString &type, qint64 seconds);
    // Stores the match with a new change time, and its score rows when it has any; its
    // competition's match counts and change time follow.
    void save(QJsonObject &match);

    ServerContext &m_context;
};

} // namespace kelza::devserver
