/*
 * Splits a location into the state that redirects and page builders read, and gives its path
 * parameters back as text or as an integer. forLocation leaves the parameters empty.
 */
#include "platform/routing/router_state.h"

#include "platform/routing/route_template.h"

#include <QRegularExpression>

#include <algorithm>

namespace kelza {

RouterState RouterState::forLocation(const QString &location, std::any extra)
{
    RouterState state;
    state.location = location;
    // The path ends at the query or the fragment.
    const auto end = std::find_if(location.cbegin(), location.cend(), [](QChar c) { return c == u'?' || c == u'#'; });
    // "/items/7?tab=2" hands "/items/7" to canonicalPath, while state.location keeps the query.
    state.path = RouteTemplate::canonicalPath(QStringView(location).first(end - location.cbegin()));
    state.extra = std::move(extra);
    return state;
}

QString RouterState::parameter(const QString &name) const
{
    return pathParameters.value(name);
}

qint64 RouterState::intParameter(const QString &name) const
{
    // Only an optional sign and ASCII digits pass, and toLongLong then clears ok on overflow: "+7"
    // gives 7, while "7a", a missing parameter and "9223372036854775808" throw.
    static const QRegularExpression decimal(QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]+")));
    const QString text = parameter(name);
    bool ok = false;
    const qint64 value = decimal.match(text).hasMatch() ? text.toLongLong(&ok, 10) : 0;
    if (!ok)
        throw InvalidRouteArgument("path parameter " + name.toStdString() + " is not an integer");
    return value;
}

} // namespace kelza
