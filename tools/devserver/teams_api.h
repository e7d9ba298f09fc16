#pragma once

#include "router.h"
#include "server_context.h"

#include <QJsonArray>

namespace kelza::devserver {

// One team with its members, its member list, and creating, editing and deleting a
// team (what the client's local-first writes and their replays send).
class TeamsApi
{
public:
    explicit TeamsApi(ServerContext &context)
        : m_context(context)
    { }

    void registerRoutes(Router &router);

    static inline const QString table = QStringLiteral("teams");
    static inline const QString positionsTable = QStringLiteral("positions");

private:
    HttpResponse detail(const ApiCall &call) const;
    HttpResponse members(const ApiCall &call) const;
    HttpResponse create(const ApiCall &call);
    HttpResponse update(const ApiCall &call);
    HttpResponse remove(const ApiCall &call);

    // The users who hold a post in the team, each with all its posts.
    QJsonArray memberList(qint64 teamId) const;

    ServerContext &m_context;
};

} // namespace kelza::devserver
