#pragma once

class QWidget;

namespace kelza {

class ProviderContainer;
struct Team;

// The view of the team page's "Tableau de bord" tab.
QWidget *makeTeamDashboardTab(ProviderContainer &container, const Team &team);

} // namespace kelza
