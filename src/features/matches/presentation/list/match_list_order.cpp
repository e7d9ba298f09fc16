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

bool before(const MatchGame &a, const MatchGame &b)
{
    const int groupA = group(a);
    const int groupB = group(b);
    if (groupA != groupB)
        return groupA < groupB;
    static const QString noDate;
    return (a.dateDebut ? *a.dateDebut : noDate) > (b.dateDebut ? *b.dateDebut : noDate);
}

} // namespace kelza::match_list_order
