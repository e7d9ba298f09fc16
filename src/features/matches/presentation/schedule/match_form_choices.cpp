#include "features/matches/presentation/schedule/match_form_choices.h"

namespace kelza::match_form_choices {

namespace {

NamedChoice teamChoiceOf(const Team &team)
{
    return {team.id, team.nom};
}

} // namespace

TeamChoices teams(const MatchFormSources &sources)
{
    TeamChoices choices;
    if (sources.friendly) {
        for (const Team &team : sources.teams)
            (team.idUtilisateur == sources.userId ? choices.home : choices.away).append(teamChoiceOf(team));
    } else if (sources.overview) {
        choices.home = sources.overview->teams;
        choices.away = sources.overview->teams;
    } else {
        for (const Team &team : sources.teams)
            choices.home.append(teamChoiceOf(team));
        choices.away = choices.home;
    }
    return choices;
}

QList<NamedChoice> awayOffered(const QList<NamedChoice> &away, std::optional<qint64> homeId)
{
    QList<NamedChoice> offered;
    for (const NamedChoice &choice : away)
        if (choice.id != homeId)
            offered.append(choice);
    return offered;
}

QList<NamedChoice> venues(const MatchFormSources &sources)
{
    if (sources.overview && !sources.overview->venues.isEmpty())
        return sources.overview->venues;
    return sources.fields;
}

QList<NamedChoice> officials(const MatchFormSources &sources, const QString &post)
{
    if (!sources.overview)
        return sources.holders ? sources.holders(post) : QList<NamedChoice>();
    QList<NamedChoice> choices;
    for (const CompetitionOfficial &official : sources.overview->officials)
        if (official.poste == post)
            choices.append({official.id, official.name});
    return choices;
}

} // namespace kelza::match_form_choices
