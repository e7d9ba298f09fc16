#include "features/news/news_routes.h"

namespace kelza {

QList<ScreenRoute> newsRoutes()
{
    return {
        placeholderRoute(QStringLiteral("/"), QStringLiteral("NewsFeedScreen")),
        placeholderRoute(QStringLiteral("/news/compose"), QStringLiteral("ComposeNewsScreen"), {}, true),
        placeholderRoute(QStringLiteral("/news/:id"), QStringLiteral("NewsDetailScreen"),
                         [](const RouterState &state) {
                             return QVariantMap{{QStringLiteral("newsId"), route_arguments::id(state)}};
                         }),
    };
}

} // namespace kelza
