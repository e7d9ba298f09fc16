#pragma once

#include "router.h"
#include "server_context.h"

namespace kelza::devserver {

// Following a team, a competition, a match or a user: the signed-in user's follow mark
// and each thing's followers count.
class FollowApi
{
public:
    explicit FollowApi(ServerContext &context)
        : m_context(context)
    { }

    void registerRoutes(Router &router);

    static inline const QString table = QStringLiteral("follows");

private:
    HttpResponse status(const ApiCall &call) const;
    HttpResponse follow(const ApiCall &call);
    HttpResponse unfollow(const ApiCall &call);

    ServerContext &m_context;
};

} // namespace kelza::devserver
