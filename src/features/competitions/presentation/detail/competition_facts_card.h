#pragma once

#include "features/competitions/data/models/competition_overview.h"
#include "shared/widgets/surface_card.h"

namespace kelza {

// The key facts of a competition: its start date and time, its first venue ("Lieu"), its
// category and gender, the organiser when there is one, and the progression of the
// competition over a bar.
class CompetitionFactsCard : public SurfaceCard
{
    Q_OBJECT

public:
    explicit CompetitionFactsCard(const CompetitionOverview &overview);

    // What the card shows of `overview`, the rest left empty: two overviews with the same
    // facts give equal values.
    static CompetitionOverview shownOf(const CompetitionOverview &overview);

private:
    static QWidget *content(const CompetitionOverview &overview);
};

} // namespace kelza
