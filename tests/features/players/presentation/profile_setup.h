#pragma once

// The profile's views over the loopback server: nobody follows anyone, the cached teams are
// fed by the test, and the router's pages only show their location.

#include "features/teams/application/teams_providers.h"
#include "platform/json/json_codec.h"
#include "platform/providers/stream.h"
#include "support/people_widgets_fixture.h"
#include "support/screen_fixture.h"
#include "support/task_runner.h"

#include <QTest>

#include <memory>

namespace kelza::test {

using TeamsFeed = StreamController<QList<Team>>;

inline std::unique_ptr<ScreenFixture> profileFixture(const std::shared_ptr<TeamsFeed> &teams)
{
    // A request still under way when the client goes would be ended under the views.
    auto fixture = std::make_unique<ScreenFixture>(ScreenFixtureOptions{.waitForAnswers = true});
    fixture->server.setRoute("GET", QStringLiteral("/api/follow/status"),
                             ScriptedResponse::json(200, R"({"following":false,"followers_count":3})"));
    fixture->container.overrideWith(teamsListProvider, [teams](Ref &) { return teams->stream(); });
    fixture->route(
        labelRoutes({QStringLiteral("/"), QStringLiteral("/teams/:id"), QStringLiteral("/messaging/private/:id")}));
    return fixture;
}

// A cached team led by `ownerId`.
inline Team cachedTeam(qint64 id, qint64 ownerId)
{
    Team team;
    team.id = id;
    team.idUtilisateur = ownerId;
    team.nom = QStringLiteral("AS Lagune");
    return team;
}

} // namespace kelza::test
