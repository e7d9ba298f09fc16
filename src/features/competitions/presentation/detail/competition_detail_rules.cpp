/*
 * Works out the page's rights, texts, column counts and team choices from the arguments alone,
 * without any state.
 */
#include "features/competitions/presentation/detail/competition_detail_rules.h"

#include <algorithm>
#include <cmath>

namespace kelza::competition_detail {

namespace {

constexpr qsizetype kShownFollowers = 5;
constexpr int kFiveTilesFrom = 900;
constexpr int kThreeTilesFrom = 560;

} // namespace

bool isOwner(const Competition &competition, const Viewer &viewer)
{
    return viewer.signedIn && viewer.userId == competition.idUtilisateur;
}

// The signed-in test matters for administrators, since isOwner() already makes it for owners.
bool mayManage(const Competition &competition, const Viewer &viewer)
{
    return viewer.signedIn && (isOwner(competition, viewer) || viewer.isAdmin);
}

// 62.5 gives "63%", and a NaN or infinite value "0%". The number isn't bounded: 120 reads "120%",
// while progressShare() stops at 1.
QString progressText(double progression)
{
    // std::lround rounds halves away from zero.
    return QString::number(std::isfinite(progression) ? std::lround(progression) : 0) + QLatin1Char('%');
}

double progressShare(double progression)
{
    return std::isfinite(progression) ? std::clamp(progression / 100.0, 0.0, 1.0) : 0.0;
}

// Eight followers give "+3", as five are already counted as shown; one to five give an empty text.
QString moreFollowersText(qsizetype followers)
{
    if (followers == 0)
        return QStringLiteral("Aucun abonné");
    if (followers > kShownFollowers)
        return QLatin1Char('+') + QString::number(followers - kShownFollowers);
    return {};
}

int tilesPerRow(int width)
{
    if (width >= kFiveTilesFrom)
        return 5;
    return width >= kThreeTilesFrom ? 3 : 2;
}

// Keeps the user's own teams that aren't registered yet, in their given order.
QList<Team> registrationCandidates(const QList<Team> &teams, qint64 userId, const QList<qint64> &registered)
{
    QList<Team> candidates;
    for (const Team &team : teams) {
        if (team.idUtilisateur == userId && !registered.contains(team.id))
            candidates.append(team);
    }
    return candidates;
}

} // namespace kelza::competition_detail
