/*
 * Opens the detail page of activity 5 in a screen fixture and finds the bodies it has sent. Tests
 * act on the screen that open returns and use the shared paths to replace routes or count
 * requests.
 */
#pragma once

#include "detail_records.h"

#include "features/activities/activities_routes.h"
#include "features/activities/presentation/detail/activity_detail_screen.h"
#include "platform/json/json_codec.h"
#include "platform/ui/async_view.h"
#include "support/screen_fixture.h"

#include <QTest>

#include <optional>

namespace kelza::test {

inline const QString kDetail = QStringLiteral("/api/activities/5");
inline const QString kTasks = QStringLiteral("/api/activities/5/tasks");
inline const QString kJoin = QStringLiteral("/api/activities/5/join");
inline const QString kHome = QStringLiteral("/home");

// The first number is the user id: 7 is the organiser in detailJson, 9 a participant that the
// tests can add.
inline const Account organiser{7, 3, false};
inline const Account other{9, 1, false};
// An administrator among the participants.
inline const Account participatingAdministrator{9, 1, true};

inline QList<ScreenRoute> routes()
{
    return labelRoutes({kHome}) + activitiesRoutes();
}

// The page of activity 5 answered as `detail`, opened over "/home", once it shows its data.
inline ActivityDetailScreen *open(ScreenFixture &f, const Account &account, const QByteArray &detail,
                                  std::optional<ScriptedResponse> tasks = std::nullopt, int width = 900)
{
    // Account and routes have to be ready before start, since the page reads the server as it
    // opens.
    f.signIn(account);
    f.server.setRoute("GET", kDetail, ScriptedResponse::json(200, detail));
    f.server.setRoute("GET", kTasks, tasks.value_or(ScriptedResponse::json(200, listJson({}))));
    f.start(routes(), QStringLiteral("/activities/5"), kHome, width);
    ActivityDetailScreen *screen = nullptr;
    // The page is looked up on each pass because it may not exist yet.
    const bool shown = QTest::qWaitFor([&] {
        screen = f.page<ActivityDetailScreen>();
        return screen && screen->view()->face() == ui::AsyncView::Face::Data;
    });
    // Null when the data did not appear in time, so callers check it first.
    return shown ? screen : nullptr;
}

// The body of the last request to `path` sent with `method`.
inline QByteArray sentBody(const ScreenFixture &f, const QByteArray &method, const QString &path)
{
    // Later matches overwrite earlier ones; without a match it stays empty.
    QByteArray body;
    for (const RecordedRequest &request : f.server.requestsTo(path))
        if (request.method == method)
            body = json::serializeJson(request.jsonBody());
    return body;
}

} // namespace kelza::test
