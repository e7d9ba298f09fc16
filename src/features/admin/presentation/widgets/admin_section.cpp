#include "features/admin/presentation/widgets/admin_section.h"

#include "shared/paths/admin_paths.h"

namespace kelza {

QList<AdminSection> allAdminSections()
{
    return {AdminSection::dashboard,    AdminSection::teams, AdminSection::fields,
            AdminSection::competitions, AdminSection::users, AdminSection::plans};
}

QString adminSectionLabel(AdminSection section)
{
    switch (section) {
    case AdminSection::dashboard:
        return QStringLiteral("Tableau de bord");
    case AdminSection::teams:
        return QStringLiteral("Équipes");
    case AdminSection::fields:
        return QStringLiteral("Terrains");
    case AdminSection::competitions:
        return QStringLiteral("Compétitions");
    case AdminSection::users:
        return QStringLiteral("Utilisateurs");
    case AdminSection::plans:
        return QStringLiteral("Abonnements");
    }
    return {};
}

QString adminSectionIcon(AdminSection section)
{
    switch (section) {
    case AdminSection::dashboard:
        return QStringLiteral("dashboard_outlined");
    case AdminSection::teams:
        return QStringLiteral("groups_outlined");
    case AdminSection::fields:
        return QStringLiteral("stadium_outlined");
    case AdminSection::competitions:
        return QStringLiteral("emoji_events_outlined");
    case AdminSection::users:
        return QStringLiteral("people_outline");
    case AdminSection::plans:
        return QStringLiteral("card_membership_outlined");
    }
    return {};
}

QString adminSectionRoute(AdminSection section)
{
    switch (section) {
    case AdminSection::dashboard:
        return admin_paths::dashboard();
    case AdminSection::teams:
        return admin_paths::teams();
    case AdminSection::fields:
        return admin_paths::fields();
    case AdminSection::competitions:
        return admin_paths::competitions();
    case AdminSection::users:
        return admin_paths::users();
    case AdminSection::plans:
        return admin_paths::plans();
    }
    return {};
}

QList<ui::SectionTab> adminSections()
{
    QList<ui::SectionTab> tabs;
    for (const AdminSection section : allAdminSections())
        tabs.append({adminSectionLabel(section), adminSectionIcon(section), adminSectionRoute(section)});
    return tabs;
}

} // namespace kelza
