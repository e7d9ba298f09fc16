#pragma once

#include "features/players/data/models/user_stats.h"
#include "shared/models/new_performance.h"
#include "shared/models/player_position.h"
#include "shared/models/player_user.h"
#include "shared/models/skill.h"
#include "shared/models/user_page.h"
#include "shared/models/user_query.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace kelza {

class ApiClient;

// The server's users: read on every call, never kept. A transport error (an HTTP error
// status included) reaches the caller as a Failure; an answer of the wrong shape passes
// as the reader's error.
class PlayersRepository
{
public:
    explicit PlayersRepository(std::shared_ptr<ApiClient> client);

    // GET /users/{id}.
    QCoro::Task<PlayerUser> user(qint64 id);
    // GET /users with search, genre, poste, categorie (each only when given) and page.
    QCoro::Task<UserPage> users(UserQuery query);
    // GET /users/{id}/positions; an empty answer is no position.
    QCoro::Task<QList<PlayerPosition>> positions(qint64 id);
    // GET /users/{id}/performances?page=1: the first page of evaluations only.
    QCoro::Task<QList<Skill>> performances(qint64 id);
    // GET /users/{id}/statistics.
    QCoro::Task<UserStats> statistics(qint64 id);
    // POST /users/{id}/performances.
    QCoro::Task<> addPerformance(NewPerformance performance);

    // The query parameters of `query`, in the order they are sent.
    static QList<std::pair<QString, QString>> queryParameters(const UserQuery &query);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelza
