/*
 * Turns the routes declared by features into the router's own form by binding the provider
 * container into their factories, and reads route arguments as QVariants for the screens.
 */
#include "platform/routing/screen_route.h"

#include "platform/routing/placeholder_page.h"

namespace kelza {

Route routeOver(const ScreenRoute &route, ProviderContainer &container)
{
    // A route without a factory keeps an empty builder; wrapping the empty factory would give a
    // builder that looks usable and throws when called.
    PageBuilder builder;
    if (route.factory) {
        builder = [factory = route.factory, &container](const RouterState &state) { return factory(container, state); };
    }
    return Route{route.path, std::move(builder), route.redirect};
}

namespace route_arguments {

QVariant id(const RouterState &state, const QString &name)
{
    return QVariant::fromValue(state.intParameter(name));
}

QVariant passedInteger(const RouterState &state)
{
    // any_cast matches the exact type only, so a plain 42, stored as int, needs the second test;
    // both come out as qint64.
    if (const auto *number = state.extraAs<qint64>())
        return QVariant::fromValue(*number);
    if (const auto *number = state.extraAs<int>())
        return QVariant::fromValue(qint64(*number));
    return {};
}

} // namespace route_arguments

ScreenRoute placeholderRoute(const QString &path, const QString &screen, RouteArguments arguments,
                             bool keepsPassedObject)
{
    return {path, [screen, arguments, keepsPassedObject](ProviderContainer &container, const RouterState &state) {
                return new PlaceholderPage(container, screen, arguments ? arguments(state) : QVariantMap(),
                                           keepsPassedObject ? state.extra : std::any());
            }};
}

} // namespace kelza
