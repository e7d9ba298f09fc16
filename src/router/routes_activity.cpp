/*
 * Builds the route list once and hands out the same list afterwards. A route either names its
 * screen alone or also carries a lambda that turns a RouterState into the screen's arguments.
 */
#include "router/routes_activity.h"

#include "router/route_pages.h"

namespace kelza {

using namespace route_pages;

const QList<Route> &activityRoutes()
{
    static const QList<Route> routes{
        constant(QStringLiteral("/messaging/directory"), QStringLiteral("GroupDirectoryScreen")),
        withArguments(
            QStringLiteral("/messaging/groups/:id/details"), QStringLiteral("GroupDetailScreen"),
            [](const RouterState &state) {
                // The path calls it "id", but the screen gets it under "conversationId".
                return QVariantMap{{QStringLiteral("conversationId"), idParameter(state, QStringLiteral("id"))}};
            }),
        // The conversation to edit comes with the navigation; the :id segment is not read.
        withPassedObject(QStringLiteral("/messaging/groups/:id/edit"), QStringLiteral("CreateConversationScreen")),
        constant(QStringLiteral("/settings/password"), QStringLiteral("ChangePasswordScreen")),
        withArguments(QStringLiteral("/settings/contact/:type"), QStringLiteral("ContactChangeScreen"),
                      [](const RouterState &state) {
                          // Only the exact text "email" selects the e-mail form; any other segment
                          // opens the telephone one, so "/settings/contact/phone" yields
                          // "telephone".
                          const bool email = state.parameter(QStringLiteral("type")) == u"email";
                          return QVariantMap{{QStringLiteral("contactType"),
                                              email ? QStringLiteral("email") : QStringLiteral("telephone")}};
                      }),
    };
    return routes;
}

} // namespace kelza
