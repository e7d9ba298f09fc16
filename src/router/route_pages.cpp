#include "router/route_pages.h"

#include "router/placeholder_page.h"

namespace kelza::route_pages {

Route constant(const QString &path, const QString &screen)
{
    return Route{path, [screen](const RouterState &) { return new PlaceholderPage(screen); }, {}};
}

Route withArguments(const QString &path, const QString &screen,
                    std::function<QVariantMap(const RouterState &)> arguments)
{
    return Route{
        path,
        [screen, arguments](const RouterState &state) { return new PlaceholderPage(screen, arguments(state)); },
        {}};
}

Route withPassedObject(const QString &path, const QString &screen,
                       std::function<QVariantMap(const RouterState &)> arguments)
{
    return Route{path,
                 [screen, arguments](const RouterState &state) {
                     return new PlaceholderPage(screen, arguments ? arguments(state) : QVariantMap(), state.extra);
                 },
                 {}};
}

QVariant idParameter(const RouterState &state, const QString &name)
{
    return QVariant::fromValue(state.intParameter(name));
}

QVariant passedInteger(const RouterState &state)
{
    if (const auto *number = state.extraAs<qint64>())
        return QVariant::fromValue(*number);
    if (const auto *number = state.extraAs<int>())
        return QVariant::fromValue(qint64(*number));
    return {};
}

} // namespace kelza::route_pages
