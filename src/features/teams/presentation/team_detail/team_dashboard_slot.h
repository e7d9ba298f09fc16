#pragma once

#include "features/teams/presentation/team_detail/team_page_support.h"

class QWidget;

namespace kelza {

class ProviderContainer;
struct Team;

// The view of the team page's "Tableau de bord" tab.
QWidget *makeTeamDashboardTab(ProviderContainer &container, const Team &team, LocationOpener open);

} // namespace kelza
