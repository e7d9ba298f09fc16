#pragma once

#include "platform/routing/route.h"

#include <QVariant>

namespace kelza::route_pages {

// A route whose screen takes no argument.
Route constant(const QString &path, const QString &screen);

// A route whose screen takes the arguments that `arguments` reads from the router state.
Route withArguments(const QString &path, const QString &screen,
                    std::function<QVariantMap(const RouterState &)> arguments);

// Same, and the passed object is handed over unchanged.
Route withPassedObject(const QString &path, const QString &screen,
                       std::function<QVariantMap(const RouterState &)> arguments = {});

// An integer path parameter, or a passed integer, as a QVariant.
QVariant idParameter(const RouterState &state, const QString &name);
// The passed object when it is an integer, else none (an invalid QVariant).
QVariant passedInteger(const RouterState &state);

} // namespace kelza::route_pages
