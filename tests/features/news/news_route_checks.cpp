#include "features/news/presentation/compose_news_screen.h"
#include "features/news/presentation/news_detail_screen.h"
#include "features/news/presentation/news_feed_screen.h"
#include "support/route_checks.h"

namespace kelza::test {

namespace {

// Without a post passed along, the composer writes a new one.
bool composesNewPost(const ComposeNewsScreen &screen)
{
    return !screen.isEditing();
}

bool showsPostThree(const NewsDetailScreen &screen)
{
    return screen.postId() == 3;
}

} // namespace

QList<RouteCheck> newsRouteChecks()
{
    return {
        opens<NewsFeedScreen>("/"),
        opensWhere<ComposeNewsScreen>("/news/compose", composesNewPost),
        opensWhere<NewsDetailScreen>("/news/3", showsPostThree),
    };
}

} // namespace kelza::test
