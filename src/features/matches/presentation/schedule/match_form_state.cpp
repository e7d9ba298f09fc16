#include "features/matches/presentation/schedule/match_form_state.h"

#include "features/matches/data/match_date_text.h"
#include "shared/utils/football_constants.h"

namespace kelza {

namespace {

std::optional<QString> offered(const std::optional<QString> &value, const QStringList &choices)
{
    return value && choices.contains(*value) ? value : std::nullopt;
}

} // namespace

const std::array<OfficialSlot, 7> &officialSlots()
{
    static const QString referee = QStringLiteral("Arbitre");
    static const QString commentator = QStringLiteral("Commentateur");
    static const std::array<OfficialSlot, 7> slots{{
        {QStringLiteral("Arbitre principal"), referee, &MatchGame::idArbitrePrincipal, &MatchDraft::idArbitrePrincipal},
        {QStringLiteral("Arbitre de touche 1"), referee, &MatchGame::idArbitreDeTouche1,
         &MatchDraft::idArbitreDeTouche1},
        {QStringLiteral("Arbitre de touche 2"), referee, &MatchGame::idArbitreDeTouche2,
         &MatchDraft::idArbitreDeTouche2},
        {QStringLiteral("Commentateur 1"), commentator, &MatchGame::idCommentateur1, &MatchDraft::idCommentateur1},
        {QStringLiteral("Commentateur 2"), commentator, &MatchGame::idCommentateur2, &MatchDraft::idCommentateur2},
        {QStringLiteral("Chronométreur"), QStringLiteral("Chronométreur"), &MatchGame::idChronometreur,
         &MatchDraft::idChronometreur},
        {QStringLiteral("Annonceur public"), QStringLiteral("Annonceur Public"), &MatchGame::idAnnonciateurPublic,
         &MatchDraft::idAnnonciateurPublic},
    }};
    return slots;
}

MatchFormState MatchFormState::initial(const std::optional<MatchGame> &match, std::optional<qint64> competitionId,
                                       bool friendly)
{
    MatchFormState state;
    if (!friendly)
        state.competitionId = (match ? match->idCompetition : std::nullopt).value_or(competitionId.value_or(0));
    if (!match)
        return state;
    state.home = match->idEquipeDomicile;
    state.away = match->idEquipeExterieur;
    state.date = match_widgets::storedDate(match->dateDebut);
    state.time = match_widgets::storedTime(match->heureDebut);
    state.categorie = offered(match->categorie, football_constants::ageCategories());
    state.genre = offered(match->genre, {QStringLiteral("Masculin"), QStringLiteral("Féminin")});
    state.venue = match->lieu;
    for (std::size_t index = 0; index < officialSlots().size(); ++index)
        state.officials.at(index) = ((*match).*(officialSlots().at(index).stored)).value_or(0);
    return state;
}

bool MatchFormState::isComplete() const
{
    return home && away && date && time;
}

MatchDraft MatchFormState::draft(std::optional<qint64> matchId) const
{
    MatchDraft draft;
    draft.id = matchId;
    draft.idEquipeDomicile = home.value_or(0);
    draft.idEquipeExterieur = away.value_or(0);
    draft.dateDebut = date ? match_widgets::apiDate(*date) : QString();
    draft.heureDebut = time ? match_widgets::apiTime(*time) : QString();
    draft.idCompetition = competitionId;
    draft.categorie = categorie;
    draft.genre = genre;
    draft.lieu = venue;
    for (std::size_t index = 0; index < officialSlots().size(); ++index)
        draft.*(officialSlots().at(index).sent) = officials.at(index);
    return draft;
}

void MatchFormState::setCompetition(qint64 id)
{
    competitionId = id;
    home.reset();
    away.reset();
    venue.reset();
}

} // namespace kelza
