#pragma once

#include "platform/ui/section_tabs.h"

#include <QList>
#include <QString>

// The sections of the administration, one tab each, in the order of the tab row.
//
//   const AdminSection current = AdminSection::users;
//   adminSectionLabel(current);   // "Utilisateurs"
//   adminSectionRoute(current);   // "/admin/users"
//   adminSections();              // the tabs of AdminScaffold, in this order
namespace kelza {

enum class AdminSection { dashboard, teams, fields, competitions, users, plans };

// Every section, in the order of the tab row.
QList<AdminSection> allAdminSections();

QString adminSectionLabel(AdminSection section);
// The tab's glyph, by its material name.
QString adminSectionIcon(AdminSection section);
// The path of the section's page.
QString adminSectionRoute(AdminSection section);

// The tab row of the administration: one tab per section, in order.
QList<ui::SectionTab> adminSections();

} // namespace kelza
