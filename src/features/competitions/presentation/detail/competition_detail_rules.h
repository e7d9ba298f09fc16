#pragma once

#include "features/competitions/data/models/competition.h"
#include "features/teams/data/models/team.h"

#include <QList>
#include <QString>

// What the competition page decides from its data and its viewer, apart from the widgets.
namespace kelza::competition_detail {

// Who looks at the page.
struct Viewer
{
    bool signedIn = false;
    qint64 userId = 0;
    bool isAdmin = false;

    bool operator==(const Viewer &) const = default;
};

// The competition's organiser: a signed-in user whose id is its id_utilisateur.
bool isOwner(const Competition &competition, const Viewer &viewer);
// The edit and delete menu: the owner or an administrator.
bool mayManage(const Competition &competition, const Viewer &viewer);

// The progression rounded to a whole number, halves away from zero, followed by "%"; not
// held within 0..100 ("130%").
QString progressText(double progression);
// The progression as the bar's filled share, held within 0..1.
double progressShare(double progression);

// What follows the followers' avatars: "+" and how many are not shown past the first five,
// "Aucun abonné" without followers, nothing otherwise.
QString moreFollowersText(qsizetype followers);

// The statistics tiles per row at `width` of available width: 5 from 900, 3 from 560, else 2.
int tilesPerRow(int width);

// The viewer's own teams, in list order, that are not among `registered`.
QList<Team> registrationCandidates(const QList<Team> &teams, qint64 userId, const QList<qint64> &registered);

} // namespace kelza::competition_detail
