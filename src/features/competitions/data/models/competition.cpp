#include "features/competitions/data/models/competition.h"

#include "platform/json/json_qt.h"
#include "platform/json/json_reader.h"
#include "platform/json/json_writer.h"

#include <boost/json/object.hpp>

#include <algorithm>

namespace kelza {

CompetitionTeamRef CompetitionTeamRef::fromJson(const boost::json::object &json)
{
    CompetitionTeamRef team;
    team.id = json::readInt(json, "id");
    team.nom = json::readOptionalString(json, "nom");
    team.logo = json::readOptionalString(json, "logo");
    return team;
}

boost::json::object CompetitionTeamRef::toJson() const
{
    return {{"id", id}, {"nom", json::toJsonValue(nom)}, {"logo", json::toJsonValue(logo)}};
}

Competition Competition::fromJson(const boost::json::object &json)
{
    Competition competition;
    competition.id = json::readInt(json, "id");
    competition.idUtilisateur = json::readInt(json, "id_utilisateur");
    competition.nom = json::readString(json, "nom");
    competition.description = json::readOptionalString(json, "description");
    competition.categorie = json::readOptionalString(json, "categorie");
    competition.genre = json::readOptionalString(json, "genre");
    competition.dateDebut = json::readOptionalString(json, "date_debut");
    competition.heureDebut = json::readOptionalString(json, "heure_debut");
    competition.statut = json::readIntOr(json, "statut", 0);
    competition.selection = json::readIntOr(json, "selection", 0);
    competition.saison = json::readOptionalString(json, "saison");
    competition.photo = json::readOptionalString(json, "photo");
    competition.owner = json::readOptionalRecord(json, "owner", CompetitionOwnerRef::fromJson);
    competition.teams = json::readOptionalRecordList(json, "teams", CompetitionTeamRef::fromJson);
    competition.matches = json::readOptionalRecordList(json, "matches", MatchGame::fromJson);
    competition.matchesCount = json::readOptionalInt(json, "matches_count");
    competition.finishedMatchesCount = json::readOptionalInt(json, "finished_matches_count");
    competition.fields = json::readOptionalRecordList(json, "fields", MatchFieldRef::fromJson);
    competition.updatedAt = json::readOptionalString(json, "updated_at");
    return competition;
}

boost::json::object Competition::toJson() const
{
    return {
        {"id", id},
        {"id_utilisateur", idUtilisateur},
        {"nom", json::toJsonValue(nom)},
        {"description", json::toJsonValue(description)},
        {"categorie", json::toJsonValue(categorie)},
        {"genre", json::toJsonValue(genre)},
        {"date_debut", json::toJsonValue(dateDebut)},
        {"heure_debut", json::toJsonValue(heureDebut)},
        {"statut", statut},
        {"selection", selection},
        {"saison", json::toJsonValue(saison)},
        {"photo", json::toJsonValue(photo)},
        {"owner", json::recordOrNull(owner)},
        {"teams", json::recordArrayOrNull(teams)},
        {"matches", json::recordArrayOrNull(matches)},
        {"matches_count", json::toJsonValue(matchesCount)},
        {"finished_matches_count", json::toJsonValue(finishedMatchesCount)},
        {"fields", json::recordArrayOrNull(fields)},
        {"updated_at", json::toJsonValue(updatedAt)},
    };
}

std::optional<QString> Competition::lieu() const
{
    if (!fields || fields->isEmpty())
        return std::nullopt;
    return fields->first().nomTerrain;
}

qint64 Competition::matchesPlayed() const
{
    if (!matches)
        return finishedMatchesCount.value_or(0);
    return std::count_if(matches->cbegin(), matches->cend(), [](const MatchGame &match) { return match.statut == 3; });
}

qint64 Competition::matchesTotal() const
{
    if (!matches)
        return matchesCount.value_or(0);
    return matches->size();
}

double Competition::progress() const
{
    const qint64 total = matchesTotal();
    if (total == 0)
        return 0;
    return double(matchesPlayed()) / double(total);
}

QString CompetitionStatus::label(qint64 statut)
{
    switch (statut) {
    case 0:
        return QStringLiteral("À venir");
    case 1:
        return QStringLiteral("En cours");
    case 2:
        return QStringLiteral("Annulée");
    case 3:
        return QStringLiteral("Terminée");
    default:
        return QStringLiteral("Statut ") + QString::number(statut);
    }
}

} // namespace kelza
