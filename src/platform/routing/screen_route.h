#pragma once

#include "platform/routing/route.h"

#include <QVariant>
#include <QVariantMap>

#include <functional>

class QWidget;

namespace kelza {

class ProviderContainer;

// Builds the screen of a matched route over the application's providers; the router takes
// ownership of the widget. Throws InvalidRouteArgument for a path argument it cannot read.
using ScreenFactory = std::function<QWidget *(ProviderContainer &, const RouterState &)>;

// One route as a feature declares it: a path template and the factory of its screen, a
// redirect (run first), or both.
struct ScreenRoute
{
    QString path;
    ScreenFactory factory;
    RouteRedirect redirect = {};
};

// The router's form of `route`, whose screens are built over `container` (which outlives the
// router).
Route routeOver(const ScreenRoute &route, ProviderContainer &container);

// A route whose screen takes no argument.
template<typename Screen>
ScreenRoute screenRoute(const QString &path)
{
    return {path, [](ProviderContainer &container, const RouterState &) { return new Screen(container); }};
}

namespace route_arguments {

// ":name" read as a decimal integer (InvalidRouteArgument otherwise), as a QVariant.
QVariant id(const RouterState &state, const QString &name = QStringLiteral("id"));
// The passed object when it is an integer, else none (an invalid QVariant).
QVariant passedInteger(const RouterState &state);

} // namespace route_arguments

// For a screen not built yet: a page that names the screen and keeps the arguments that
// `arguments` reads from the router state (and the passed object when `keepsPassedObject`).
using RouteArguments = std::function<QVariantMap(const RouterState &)>;
ScreenRoute placeholderRoute(const QString &path, const QString &screen, RouteArguments arguments = {},
                             bool keepsPassedObject = false);

} // namespace kelza
