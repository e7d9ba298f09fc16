#pragma once

#include "features/matches/data/models/match_game.h"

namespace kelza::match_list_order {

// The group of a match in the list: 0 live, 1 to come, 2 any other statut.
int group(const MatchGame &match);

// What places a match in the list: the lower group first, then within a group the later
// `date_debut` first, compared as texts ("YYYY-MM-DD"), a missing date last. The start time
// is no key.
struct Key
{
    int group = 0;
    QString date;

    bool operator<(const Key &other) const { return group != other.group ? group < other.group : date > other.date; }
};
Key key(const MatchGame &match);

} // namespace kelza::match_list_order
