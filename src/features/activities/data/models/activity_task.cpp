/*
 * Converts a task between JSON and its struct, and turns its numeric status into a French text.
 */
#include "features/activities/data/models/activity_task.h"

#include "platform/json/json_qt.h"
#include "platform/json/json_reader.h"
#include "platform/json/json_writer.h"

#include <boost/json/object.hpp>

namespace kelza {

ActivityTask ActivityTask::fromJson(const boost::json::object &json)
{
    ActivityTask task;
    task.id = json::readInt(json, "id");
    task.idUtilisateur = json::readInt(json, "id_utilisateur");
    task.idActivite = json::readInt(json, "id_activite");
    task.idEquipe = json::readOptionalInt(json, "id_equipe");
    task.tache = json::readString(json, "tache");
    // The fallback 0 is the waiting status, so a task that takes it is labelled "En attente".
    task.statut = json::readIntOr(json, "statut", 0);
    // With both "owner" and "created_at" faulty, the error names "owner", because it is read
    // first.
    task.owner = json::readOptionalRecord(json, "owner", TaskUserRef::fromJson);
    task.updatedAt = json::readOptionalString(json, "updated_at");
    task.createdAt = json::readOptionalString(json, "created_at");
    return task;
}

boost::json::object ActivityTask::toJson() const
{
    return {
        {"id", id},
        {"id_utilisateur", idUtilisateur},
        {"id_activite", idActivite},
        {"id_equipe", json::toJsonValue(idEquipe)},
        {"tache", json::toJsonValue(tache)},
        {"statut", statut},
        {"created_at", json::toJsonValue(createdAt)},
        {"owner", json::recordOrNull(owner)},
        {"updated_at", json::toJsonValue(updatedAt)},
    };
}

QString TaskStatus::label(qint64 statut)
{
    switch (statut) {
    case 0:
        return QStringLiteral("En attente");
    case 1:
        return QStringLiteral("Pigée");
    case 2:
        return QStringLiteral("Effectuée");
    case 3:
        return QStringLiteral("Annulée");
    // The status is a plain integer taken from the JSON with no range check here, so 4 or -1 can
    // arrive and must still give a text.
    default:
        return QStringLiteral("Inconnu");
    }
}

} // namespace kelza
