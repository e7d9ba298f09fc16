/*
 * Turns the data of the competitions feature into the id-and-name choices that the match screens
 * offer. Each override watches a competitions provider and passes its value through a choicesOf()
 * conversion, so the choices follow the watched provider. Without a usable value the two lists are
 * empty, while the choices of a single competition are nullopt, which keeps "not known" apart from
 * "has no teams".
 */
#include "app/match_competition_choices.h"

#include "features/competitions/application/competitions_providers.h"
#include "features/matches/application/match_competitions_link.h"
#include "platform/providers/provider_container.h"

namespace kelza {

namespace {

QList<NamedChoice> choicesOf(const AsyncValue<QList<Competition>> &competitions)
{
    QList<NamedChoice> choices;
    // An error counts first: even a value held beside it is not offered.
    if (competitions.hasError() || !competitions.hasValue())
        return choices;
    for (const Competition &competition : competitions.value())
        choices.append({competition.id, competition.nom});
    return choices;
}

CompetitionMatchChoices choicesOf(const CompetitionOverview &overview)
{
    CompetitionMatchChoices choices;
    for (const StandingRow &row : overview.classement)
        choices.teams.append({row.id, row.nom});
    // A venue without a name stays in the list as "Stade"; its id still tells it apart.
    for (const MatchFieldRef &field : overview.terrains)
        choices.venues.append({field.id, field.nomTerrain.value_or(QStringLiteral("Stade"))});
    // Trimming removes the joining space when one part is empty: "Nom" and "" give "Nom".
    for (const CompetitionParticipant &participant : overview.participants)
        choices.officials.append(
            {participant.id, (participant.nom + QLatin1Char(' ') + participant.prenoms).trimmed(), participant.poste});
    return choices;
}

} // namespace

void provideMatchCompetitionChoices(ProviderContainer &container)
{
    container.overrideWith(cachedCompetitionChoicesProvider,
                           [](Ref &ref) { return choicesOf(ref.watch(competitionsListProvider)); });
    container.overrideWith(allCompetitionChoicesProvider,
                           [](Ref &ref) { return choicesOf(ref.watch(allCompetitionsProvider)); });
    container.overrideWith(
        competitionMatchChoicesProvider, [](Ref &ref, qint64 competitionId) -> std::optional<CompetitionMatchChoices> {
            const AsyncValue<CompetitionOverview> overview = ref.watch(competitionOverviewProvider(competitionId));
            if (overview.hasError() || !overview.hasValue())
                return std::nullopt;
            return choicesOf(overview.value());
        });
}

} // namespace kelza
