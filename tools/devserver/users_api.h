#pragma once

#include "router.h"
#include "server_context.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kelza::devserver {

// The users directory and a user's profile data: the filtered and paged users list, one
// user, their memberships, skill evaluations (read and recorded) and statistics.
class UsersApi
{
public:
    explicit UsersApi(ServerContext &context)
        : m_context(context)
    { }

    void registerRoutes(Router &router);

    static constexpr int perPage = 15;
    static inline const QString positionsTable = QStringLiteral("positions");
    static inline const QString skillsTable = QStringLiteral("skills");

private:
    HttpResponse list(const ApiCall &call) const;
    HttpResponse detail(const ApiCall &call) const;
    HttpResponse positions(const ApiCall &call) const;
    HttpResponse performances(const ApiCall &call) const;
    HttpResponse addPerformance(const ApiCall &call);
    HttpResponse statistics(const ApiCall &call) const;

    // The user's memberships, each with its team {"id", "nom", "logo"}, oldest first.
    QJsonArray positionsOf(qint64 userId) const;
    QJsonObject withPositions(QJsonObject user) const;

    ServerContext &m_context;
};

} // namespace kelza::devserver
