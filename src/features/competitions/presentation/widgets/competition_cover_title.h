#pragma once

#include "features/competitions/data/models/competition.h"

#include <QWidget>

namespace kelza {

// What a competition's cover shows over its bottom edge: the name (two lines at most) and
// "Saison " with the season when there is one, and at the right the status, a solid red
// pill while the competition runs, white on a light tint otherwise. Names from the server
// are plain text.
QWidget *competitionCoverTitle(const Competition &competition);

} // namespace kelza
