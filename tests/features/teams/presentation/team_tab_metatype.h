#pragma once

#include "features/teams/presentation/team_detail/team_tab.h"

#include <QMetaType>

// Team tabs in data rows, declared once for the tests of this folder.
Q_DECLARE_METATYPE(kelza::TeamTab)
