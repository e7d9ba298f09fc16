#pragma once

#include "features/matches/data/models/match_game.h"

namespace kelza::match_list_order {

// The group of a match in the list: 0 live, 1 to come, 2 any other statut.
int group(const MatchGame &match);

// What places a match in the list: the lower group first, then within a group the later
// `date_debut` first, compared as texts ("YYYY-MM-DD"), a missing date last. The start time
// is no key. Matches equal on both keep one place whatever order the server answers them in
// (a match whose score changed is answered first): the higher id first.
struct Key
{
    int group = 0;
    QString date;
    qint64 id = 0;

    bool operator<(const Key &other) const
    {
        if (group != other.group)
            return group < other.group;
        return date != other.date ? date > other.date : id > other.id;
    }
};
Key key(const MatchGame &match);

} // namespace kelza::match_list_order
