#include "features/news/news_routes.h"

#include "features/news/presentation/compose_news_screen.h"
#include "features/news/presentation/news_detail_screen.h"
#include "features/news/presentation/news_feed_screen.h"

namespace kelza {

QList<ScreenRoute> newsRoutes()
{
    return {
        screenRoute<NewsFeedScreen>(QStringLiteral("/")),
        {QStringLiteral("/news/compose"),
         [](ProviderContainer &container, const RouterState &state) {
             // A new post; with a post passed along, the edit of that post.
             const News *post = state.extraAs<News>();
             return new ComposeNewsScreen(container, post ? std::optional<News>(*post) : std::nullopt);
         }},
        {QStringLiteral("/news/:id"),
         [](ProviderContainer &container, const RouterState &state) {
             return new NewsDetailScreen(container, state.intParameter(QStringLiteral("id")));
         }},
    };
}

} // namespace kelza
