#pragma once

#include "router.h"
#include "server_context.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace kelza::devserver {

// The administrators' tables of users, teams, venues and competitions, with search, filters,
// sorting and paging; status changes, blocking and the administrator role. Administrators
// only: anybody else is refused with 403. The last administrator can be neither blocked nor
// revoked (422), nor deleted (see AuthApi).
class AdminApi
{
public:
    explicit AdminApi(ServerContext &context)
        : m_context(context)
    { }

    void registerRoutes(Router &router);

    // The handler, reached only by an administrator; anybody else gets 403.
    static RouteHandler adminOnly(std::function<HttpResponse(const ApiCall &)> handler);

    // The largest page asked for.
    static constexpr int maxPerPage = 100;

private:
    HttpResponse users(const ApiCall &call) const;
    HttpResponse teams(const ApiCall &call) const;
    HttpResponse fields(const ApiCall &call) const;
    HttpResponse competitions(const ApiCall &call) const;
    HttpResponse userStatus(const ApiCall &call);
    // A status change of a team, venue or competition, whose codes run from 0 to 3.
    HttpResponse recordStatus(const ApiCall &call, const QString &table, const QString &notFound);
    HttpResponse grantAdmin(const ApiCall &call);
    HttpResponse revokeAdmin(const ApiCall &call);

    QJsonObject userRow(const QJsonObject &user) const;
    QJsonObject competitionRow(const QJsonObject &competition) const;

    ServerContext &m_context;
};

} // namespace kelza::devserver
