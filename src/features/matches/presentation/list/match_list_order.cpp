#include "features/matches/presentation/list/match_list_order.h"

namespace kelza::match_list_order {

int group(const MatchGame &match)
{
    switch (match.statut) {
    case 1:
        return 0;
    case 0:
        return 1;
    default:
        return 2;
    }
}

Key key(const MatchGame &match)
{
    // A missing date is the empty text: the lowest, so the last of its group.
    return {group(match), match.dateDebut.value_or(QString()), match.id};
}

} // namespace kelza::match_list_order
