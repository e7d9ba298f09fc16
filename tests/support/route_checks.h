#pragma once

// What each location of the application's route table must show. Each feature's tests list
// the locations of its routes (tests/features/<feature>/<feature>_route_checks.cpp): the
// screen built for the route or, while it is still to come, the placeholder with the
// arguments its route gives. Building a screen changes its feature's list only.

#include "platform/routing/placeholder_page.h"

#include <QLabel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <functional>

namespace kelza::test {

struct RouteCheck
{
    QString location;
    // Where the router ends (after its redirects).
    QString finalLocation;
    // What the page must be, for the failure message.
    QString expected;
    std::function<bool(QWidget *page)> shows;
};

// `location` opens a `Screen` for which `accepts` holds.
template<typename Screen>
RouteCheck opensWhere(const char *location, std::function<bool(const Screen &)> accepts,
                      const char *finalLocation = nullptr)
{
    return {QString::fromUtf8(location), QString::fromUtf8(finalLocation ? finalLocation : location),
            QString::fromUtf8(Screen::staticMetaObject.className()), [accepts](QWidget *page) {
                const auto *screen = qobject_cast<Screen *>(page);
                return screen && accepts(*screen);
            }};
}

// `location` opens a `Screen`.
template<typename Screen>
RouteCheck opens(const char *location, const char *finalLocation = nullptr)
{
    return opensWhere<Screen>(
        location, [](const Screen &) { return true; }, finalLocation);
}

// `location` shows the placeholder of a screen still to come, given `arguments`: it tells the
// user in French that the page is to come, never the name of the screen.
inline RouteCheck placeholder(const char *location, const QVariantMap &arguments = {},
                              const char *finalLocation = nullptr)
{
    return {QString::fromUtf8(location), QString::fromUtf8(finalLocation ? finalLocation : location),
            QStringLiteral("a placeholder"), [arguments](QWidget *page) {
                const auto *placeholder = qobject_cast<PlaceholderPage *>(page);
                if (!placeholder || placeholder->arguments() != arguments)
                    return false;
                QStringList texts;
                for (const QLabel *label : placeholder->findChildren<QLabel *>())
                    texts << label->text();
                return texts.contains(QStringLiteral("Bientôt disponible")) && !texts.contains(placeholder->screen());
            }};
}

QList<RouteCheck> activitiesRouteChecks();
QList<RouteCheck> adminRouteChecks();
QList<RouteCheck> authRouteChecks();
QList<RouteCheck> calendarRouteChecks();
QList<RouteCheck> competitionsRouteChecks();
QList<RouteCheck> fieldsRouteChecks();
QList<RouteCheck> homeRouteChecks();
QList<RouteCheck> matchesRouteChecks();
QList<RouteCheck> mediaRouteChecks();
QList<RouteCheck> messagingRouteChecks();
QList<RouteCheck> newsRouteChecks();
QList<RouteCheck> notificationsRouteChecks();
QList<RouteCheck> plansRouteChecks();
QList<RouteCheck> playersRouteChecks();
QList<RouteCheck> profileSettingsRouteChecks();
QList<RouteCheck> propositionsRouteChecks();
QList<RouteCheck> rankingsRouteChecks();
QList<RouteCheck> teamsRouteChecks();

// Every feature's checks.
inline QList<RouteCheck> allRouteChecks()
{
    return activitiesRouteChecks() + adminRouteChecks() + authRouteChecks() + calendarRouteChecks() +
        competitionsRouteChecks() + fieldsRouteChecks() + homeRouteChecks() + matchesRouteChecks() +
        mediaRouteChecks() + messagingRouteChecks() + newsRouteChecks() + notificationsRouteChecks() +
        plansRouteChecks() + playersRouteChecks() + profileSettingsRouteChecks() + propositionsRouteChecks() +
        rankingsRouteChecks() + teamsRouteChecks();
}

} // namespace kelza::test
