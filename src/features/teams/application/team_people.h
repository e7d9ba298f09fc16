#pragma once

#include "platform/providers/providers.h"
#include "shared/models/new_performance.h"
#include "shared/models/user_page.h"
#include "shared/models/user_query.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace kelza {

// What the team screens need of the platform's people, which another feature keeps: the
// application gives it (app/feature_links.h), so that the teams feature knows nothing of
// the feature above it.
struct TeamPeople
{
    // One page of the users list: the users a team may add.
    const FutureProviderFamily<UserPage, UserQuery> *usersPage = nullptr;
    // Records a skill value of a user, then has that user's figures fetched again.
    std::function<QCoro::Task<>(ProviderContainer *, NewPerformance)> recordPerformance;
};

// Given by the application before the first read; reading it ungiven is a wiring fault
// (std::logic_error).
extern const Provider<TeamPeople> teamPeopleProvider;

} // namespace kelza
