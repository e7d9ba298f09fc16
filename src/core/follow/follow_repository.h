#pragma once

#include "core/follow/follow_key.h"
#include "core/follow/follow_status.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace kelza {

class ApiClient;

// The server calls of following. Nothing is cached or queued: following is online
// only. A transport error reaches the caller as a Failure; an answer of the wrong
// shape passes as the reader's error.
class FollowRepository
{
public:
    explicit FollowRepository(std::shared_ptr<ApiClient> client);

    // GET /follow/status?tables=…&id_entre=…; an empty answer counts as {}.
    QCoro::Task<FollowStatus> status(FollowKey key);
    // POST /follow {"tables", "id_entre"}.
    QCoro::Task<> follow(FollowKey key);
    // DELETE /follow with the same body.
    QCoro::Task<> unfollow(FollowKey key);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelza
