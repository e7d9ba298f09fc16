#include "support/route_checks.h"

namespace kelza::test {

QList<RouteCheck> adminRouteChecks()
{
    return {
        placeholder("/admin"),
        placeholder("/admin/users"),
        placeholder("/admin/teams"),
        placeholder("/admin/competitions"),
        placeholder("/admin/fields"),
        placeholder("/admin/moderation", {}, "/admin/teams"),
        placeholder("/admin/plans"),
        placeholder("/admin/plans/new"),
        placeholder("/admin/plans/2/edit", {{"planId", qint64(2)}}),
        placeholder("/admin/manage/terrains/5", {{"entity", "terrains"}, {"id", qint64(5)}}),
        // A table the administration does not manage goes back to its home.
        placeholder("/admin/manage/foo/5", {}, "/admin"),
        placeholder("/admin/manage/Equipes/5", {}, "/admin"),
    };
}

} // namespace kelza::test
