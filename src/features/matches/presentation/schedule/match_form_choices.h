#pragma once

#include "features/matches/application/match_competitions_link.h"
#include "features/teams/data/models/team.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace kelza {

// What the match form offers, recomputed at every change of what it reads.
struct MatchFormSources
{
    // -1 when nobody is signed in.
    qint64 userId = -1;
    bool friendly = false;
    // The cached teams and fields.
    QList<Team> teams;
    QList<NamedChoice> fields;
    // The overview of the chosen competition, when one is chosen and at hand.
    std::optional<CompetitionMatchChoices> overview;
    // The holders of a post from the officials lookup (used without overview).
    std::function<QList<NamedChoice>(const QString &post)> holders;
};

struct TeamChoices
{
    QList<NamedChoice> home;
    QList<NamedChoice> away;
};

namespace match_form_choices {

// Friendly mode: the user's own teams at home, the others away; otherwise the overview's
// standings, else every cached team, on both sides.
TeamChoices teams(const MatchFormSources &sources);
// The away choices without the home team.
QList<NamedChoice> awayOffered(const QList<NamedChoice> &away, std::optional<qint64> homeId);
// The overview's fields when it has any, else the cached fields.
QList<NamedChoice> venues(const MatchFormSources &sources);
// The overview's participants holding exactly `post`, else the lookup's holders of it.
QList<NamedChoice> officials(const MatchFormSources &sources, const QString &post);

} // namespace match_form_choices

} // namespace kelza
