#pragma once

#include "features/players/data/models/user_stats.h"
#include "platform/providers/providers.h"
#include "shared/models/new_performance.h"
#include "shared/models/player_position.h"
#include "shared/models/player_user.h"
#include "shared/models/skill.h"
#include "shared/models/user_page.h"
#include "shared/models/user_query.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <memory>

namespace kelza {

class PlayersRepository;

extern const Provider<std::shared_ptr<PlayersRepository>> playersRepositoryProvider;

// Users live only while a screen watches them: every entry is dropped with its last
// listener, and screens that change a user invalidate these entries.

extern const FutureProviderFamily<PlayerUser, qint64> userDetailProvider;

// One page of the users list; equal queries share one entry and one request.
extern const FutureProviderFamily<UserPage, UserQuery> usersPageProvider;

extern const FutureProviderFamily<UserStats, qint64> userStatsProvider;

extern const FutureProviderFamily<QList<PlayerPosition>, qint64> userPositionsProvider;

extern const FutureProviderFamily<QList<Skill>, qint64> userPerformancesProvider;

// Records a skill value of a user, then has the user's figures fetched again.
QCoro::Task<> recordPerformance(ProviderContainer *container, NewPerformance performance);

} // namespace kelza
