#pragma once

#include "features/matches/data/models/match_game.h"

namespace kelza::match_list_order {

// The group of a match in the list: 0 live, 1 to come, 2 any other statut.
int group(const MatchGame &match);

// Whether `a` is listed before `b`: the lower group first, then within a group the later
// `date_debut` first, compared as texts ("YYYY-MM-DD"), a missing date last. The start time
// is no key.
bool before(const MatchGame &a, const MatchGame &b);

} // namespace kelza::match_list_order
