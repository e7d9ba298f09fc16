/*
 * Converts activities and their nested records between JSON and structs, and answers questions
 * about attendance. Activity::fromJson reads owner, team and participants through their own
 * readers, and toJson writes the same keys back with null for absent values, so a cached record
 * can be read again. The counts and isParticipant look only at the participants list held by the
 * activity.
 */
#include "features/activities/data/models/activity.h"

#include "platform/json/json_qt.h"
#include "platform/json/json_reader.h"
#include "platform/json/json_writer.h"
#include "shared/utils/person_name.h"

#include <boost/json/object.hpp>

#include <algorithm>

namespace kelza {

ActivityTeamRef ActivityTeamRef::fromJson(const boost::json::object &json)
{
    ActivityTeamRef team;
    team.id = json::readInt(json, "id");
    team.nom = json::readString(json, "nom");
    team.logo = json::readOptionalString(json, "logo");
    return team;
}

boost::json::object ActivityTeamRef::toJson() const
{
    // A missing logo is written as null, which the reader takes as absent again.
    return {{"id", id}, {"nom", json::toJsonValue(nom)}, {"logo", json::toJsonValue(logo)}};
}

ActivityParticipantPivot ActivityParticipantPivot::fromJson(const boost::json::object &json)
{
    ActivityParticipantPivot pivot;
    pivot.idActivite = json::readInt(json, "id_activite");
    pivot.idUtilisateur = json::readInt(json, "id_utilisateur");
    // A pivot without statut gets 0, which isPresent treats as absent; the two ids above have no
    // such default and are required.
    pivot.statut = json::readIntOr(json, "statut", 0);
    return pivot;
}

boost::json::object ActivityParticipantPivot::toJson() const
{
    return {{"id_activite", idActivite}, {"id_utilisateur", idUtilisateur}, {"statut", statut}};
}

ActivityParticipant ActivityParticipant::fromJson(const boost::json::object &json)
{
    ActivityParticipant participant;
    participant.id = json::readInt(json, "id");
    participant.nom = json::readOptionalString(json, "nom");
    participant.prenoms = json::readOptionalString(json, "prenoms");
    participant.avatar = json::readOptionalString(json, "avatar");
    // A participant without a pivot is still read; isPresent then reports false.
    participant.pivot = json::readOptionalRecord(json, "pivot", ActivityParticipantPivot::fromJson);
    return participant;
}

boost::json::object ActivityParticipant::toJson() const
{
    return {
        {"id", id},
        {"nom", json::toJsonValue(nom)},
        {"prenoms", json::toJsonValue(prenoms)},
        {"avatar", json::toJsonValue(avatar)},
        {"pivot", json::recordOrNull(pivot)},
    };
}

bool ActivityParticipant::isPresent() const
{
    // The pivot is tested first, since reading statut through an empty optional is undefined.
    // Statut 1 alone means present, so 0 and 2 both give false.
    return pivot && pivot->statut == 1;
}

QString ActivityParticipant::fullName() const
{
    return joinNames(prenoms, nom);
}

Activity Activity::fromJson(const boost::json::object &json)
{
    Activity activity;
    activity.id = json::readInt(json, "id");
    // Required like id and titre. The records ActivitiesRepository builds for offline use put 0
    // here so that they can be read.
    activity.idUtilisateur = json::readInt(json, "id_utilisateur");
    activity.idEquipe = json::readOptionalInt(json, "id_equipe");
    activity.titre = json::readString(json, "titre");
    activity.contenu = json::readOptionalString(json, "contenu");
    activity.date = json::readOptionalString(json, "date");
    activity.heure = json::readOptionalString(json, "heure");
    activity.lieu = json::readOptionalString(json, "lieu");
    activity.categorie = json::readOptionalString(json, "categorie");
    activity.genre = json::readOptionalString(json, "genre");
    // Falls back to 0, an activity still to come, when the server gives no statut.
    activity.statut = json::readIntOr(json, "statut", 0);
    activity.owner = json::readOptionalRecord(json, "owner", ActivityUserRef::fromJson);
    activity.team = json::readOptionalRecord(json, "team", ActivityTeamRef::fromJson);
    // An absent list is kept apart from an empty one: toJson writes the first as null and the
    // second as an empty array.
    activity.participants = json::readOptionalRecordList(json, "participants", ActivityParticipant::fromJson);
    // Kept as the text received, so writing the activity back does not change its form.
    activity.updatedAt = json::readOptionalString(json, "updated_at");
    return activity;
}

boost::json::object Activity::toJson() const
{
    return {
        {"id", id},
        {"id_utilisateur", idUtilisateur},
        {"id_equipe", json::toJsonValue(idEquipe)},
        {"titre", json::toJsonValue(titre)},
        {"contenu", json::toJsonValue(contenu)},
        {"date", json::toJsonValue(date)},
        {"heure", json::toJsonValue(heure)},
        {"lieu", json::toJsonValue(lieu)},
        {"categorie", json::toJsonValue(categorie)},
        {"genre", json::toJsonValue(genre)},
        {"statut", statut},
        {"owner", json::recordOrNull(owner)},
        {"team", json::recordOrNull(team)},
        {"participants", json::recordArrayOrNull(participants)},
        {"updated_at", json::toJsonValue(updatedAt)},
    };
}

qint64 Activity::presentCount() const
{
    // The list is optional, so this test has to come before the iterators are taken.
    if (!participants)
        return 0;
    return std::count_if(participants->cbegin(), participants->cend(),
                         [](const ActivityParticipant &participant) { return participant.isPresent(); });
}

qint64 Activity::absentCount() const
{
    // Without a list both terms are 0. With 5 participants of whom 3 are present the result is 2,
    // and participants without a pivot fall among those 2.
    return (participants ? participants->size() : 0) - presentCount();
}

// Compares ids only, so a participant marked absent counts as well. The leading test keeps an
// absent list from being dereferenced.
bool Activity::isParticipant(qint64 userId) const
{
    return participants &&
        std::any_of(participants->cbegin(), participants->cend(),
                    [userId](const ActivityParticipant &participant) { return participant.id == userId; });
}

QString ActivityStatus::label(qint64 statut)
{
    switch (statut) {
    case 0:
        return QStringLiteral("Activité future");
    case 1:
        return QStringLiteral("Activité en cours");
    case 2:
        return QStringLiteral("Activité annulée");
    case 3:
        return QStringLiteral("Activité terminée");
    // The statut is any integer the JSON held, as fromJson checks no range, so a value such as 7
    // still gets a label.
    default:
        return QStringLiteral("Inconnue");
    }
}

} // namespace kelza
