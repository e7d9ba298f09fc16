#include "features/news/news_routes.h"

#include "features/news/presentation/compose_news_screen.h"

namespace kelza {

QList<ScreenRoute> newsRoutes()
{
    return {
        placeholderRoute(QStringLiteral("/"), QStringLiteral("NewsFeedScreen")),
        {QStringLiteral("/news/compose"),
         [](ProviderContainer &container, const RouterState &state) {
             // A new post; with a post passed along, the edit of that post.
             const News *post = state.extraAs<News>();
             return new ComposeNewsScreen(container, post ? std::optional<News>(*post) : std::nullopt);
         }},
        placeholderRoute(QStringLiteral("/news/:id"), QStringLiteral("NewsDetailScreen"),
                         [](const RouterState &state) {
                             return QVariantMap{{QStringLiteral("newsId"), route_arguments::id(state)}};
                         }),
    };
}

} // namespace kelza
