#pragma once

#include "platform/routing/router_state.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

class QWidget;

namespace kelza {

// Gives the location to go to instead, or none to let the navigation through.
using RouteRedirect = std::function<std::optional<QString>(const RouterState &)>;
// Builds the page of a matched route; the router takes ownership of it.
using PageBuilder = std::function<QWidget *(const RouterState &)>;

// One path template with its page, its redirect (run first), or both.
struct Route
{
    QString path;
    PageBuilder builder;
    RouteRedirect redirect;
};

// A frame around the pages of its routes: they live in the frame's own navigator.
struct ShellRoute
{
    // Builds the frame once around `navigator`, the view of the shell's pages.
    std::function<QWidget *(const RouterState &, QWidget *navigator)> builder;
    // Tells a built frame the state of its current page after every navigation (optional).
    std::function<void(QWidget *frame, const RouterState &)> update;
    // Where going back leads from the first page of the frame's navigator, or an empty text
    // when nowhere (optional): a frame that hides its navigation gives its pages a way out.
    std::function<QString(const QWidget *frame)> up;
    QList<Route> routes;
};

using RouteEntry = std::variant<Route, ShellRoute>;

} // namespace kelza
