#include "features/news/presentation/compose_news_screen.h"
#include "support/route_checks.h"

namespace kelza::test {

namespace {

// Without a post passed along, the composer writes a new one.
bool composesNewPost(const ComposeNewsScreen &screen)
{
    return !screen.isEditing();
}

} // namespace

QList<RouteCheck> newsRouteChecks()
{
    return {
        placeholder("/"),
        opensWhere<ComposeNewsScreen>("/news/compose", composesNewPost),
        placeholder("/news/3", {{"newsId", qint64(3)}}),
    };
}

} // namespace kelza::test
