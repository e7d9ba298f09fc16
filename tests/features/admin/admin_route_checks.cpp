#include "features/admin/presentation/admin_section_placeholder.h"
#include "features/admin/presentation/screens/admin_teams_screen.h"
#include "features/admin/presentation/screens/admin_users_screen.h"
#include "support/route_checks.h"

#include <QLabel>

namespace kelza::test {

namespace {

// `location` shows the frame of `section` with its tab, the page itself still to come.
RouteCheck sectionToCome(const char *location, AdminSection section, const char *finalLocation = nullptr)
{
    return opensWhere<AdminSectionPlaceholder>(
        location,
        [section](const AdminSectionPlaceholder &page) {
            QStringList texts;
            for (const QLabel *label : page.findChildren<QLabel *>())
                texts << label->text();
            return page.section() == section && page.sectionTabs()->currentIndex() == int(section) &&
                texts.contains(QStringLiteral("Bientôt disponible"));
        },
        finalLocation);
}

} // namespace

QList<RouteCheck> adminRouteChecks()
{
    return {
        sectionToCome("/admin", AdminSection::dashboard),
        opens<AdminUsersScreen>("/admin/users"),
        opens<AdminTeamsScreen>("/admin/teams"),
        sectionToCome("/admin/competitions", AdminSection::competitions),
        sectionToCome("/admin/fields", AdminSection::fields),
        opens<AdminTeamsScreen>("/admin/moderation", "/admin/teams"),
        sectionToCome("/admin/plans", AdminSection::plans),
        placeholder("/admin/plans/new"),
        placeholder("/admin/plans/2/edit", {{"planId", qint64(2)}}),
        placeholder("/admin/manage/terrains/5", {{"entity", "terrains"}, {"id", qint64(5)}}),
        // A table the administration does not manage goes back to its home.
        sectionToCome("/admin/manage/foo/5", AdminSection::dashboard, "/admin"),
        sectionToCome("/admin/manage/Equipes/5", AdminSection::dashboard, "/admin"),
    };
}

} // namespace kelza::test
