#pragma once

#include "shared/models/person_ref.h"

#include <QString>
#include <QtGlobal>

#include <boost/json/fwd.hpp>

#include <optional>

// A task handed out within an activity. Read strictly, like the activity.
namespace kelza {

// The person the task is assigned to.
using TaskUserRef = PersonRef;

struct ActivityTask
{
    qint64 id = 0;
    // The user the task is assigned to.
    qint64 idUtilisateur = 0;
    qint64 idActivite = 0;
    std::optional<qint64> idEquipe;
    // The task's wording.
    QString tache;
    // 0 waiting, 1 taken, 2 done, 3 cancelled (TaskStatus).
    qint64 statut = 0;
    std::optional<QString> createdAt;
    std::optional<TaskUserRef> owner;
    std::optional<QString> updatedAt;

    // Reads the keys in the order of the fields, except that "owner", "updated_at" and
    // "created_at" are read in this order after "statut" (the first faulty key is named).
    static ActivityTask fromJson(const boost::json::object &json);
    // The nine keys in the order of the fields, absent values as null.
    boost::json::object toJson() const;

    bool operator==(const ActivityTask &) const = default;
};

struct TaskStatus
{
    // "En attente", "Pigée", "Effectuée", "Annulée"; "Inconnu" otherwise.
    static QString label(qint64 statut);
};

} // namespace kelza
