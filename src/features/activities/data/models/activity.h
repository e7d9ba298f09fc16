#pragma once

#include "shared/models/person_ref.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <boost/json/fwd.hpp>

#include <optional>

// A club activity with its organiser, team and invited participants, as the server sends
// it and the cache stores it ("activity" rows). Read strictly: json::JsonTypeError for a
// required key missing or null or a value of another JSON type (a number sent as text
// included); a faulty nested record fails the whole activity. Integers are JSON numbers,
// a real truncated toward zero.
namespace kelza {

// The organiser.
using ActivityUserRef = PersonRef;

struct ActivityTeamRef
{
    qint64 id = 0;
    // Required: a team without a name fails the activity.
    QString nom;
    std::optional<QString> logo;

    static ActivityTeamRef fromJson(const boost::json::object &json);
    // "id", "nom", "logo".
    boost::json::object toJson() const;

    bool operator==(const ActivityTeamRef &) const = default;
};

// A participant's link to the activity.
struct ActivityParticipantPivot
{
    qint64 idActivite = 0;
    qint64 idUtilisateur = 0;
    // 1 present, any other value absent.
    qint64 statut = 0;

    static ActivityParticipantPivot fromJson(const boost::json::object &json);
    // "id_activite", "id_utilisateur", "statut".
    boost::json::object toJson() const;

    bool operator==(const ActivityParticipantPivot &) const = default;
};

struct ActivityParticipant
{
    // The participant's user id.
    qint64 id = 0;
    std::optional<QString> nom;
    std::optional<QString> prenoms;
    std::optional<QString> avatar;
    std::optional<ActivityParticipantPivot> pivot;

    static ActivityParticipant fromJson(const boost::json::object &json);
    // "id", "nom", "prenoms", "avatar", "pivot".
    boost::json::object toJson() const;

    // Only with a pivot whose statut is 1.
    bool isPresent() const;
    // prenoms then nom, an absent or empty part left out; "" when both are.
    QString fullName() const;

    bool operator==(const ActivityParticipant &) const = default;
};

struct Activity
{
    // Negative for an activity created offline.
    qint64 id = 0;
    // The organiser's user id.
    qint64 idUtilisateur = 0;
    std::optional<qint64> idEquipe;
    QString titre;
    std::optional<QString> contenu;
    std::optional<QString> date;
    std::optional<QString> heure;
    std::optional<QString> lieu;
    std::optional<QString> categorie;
    std::optional<QString> genre;
    // 0 to come, 1 in progress, 2 cancelled, 3 finished (ActivityStatus).
    qint64 statut = 0;
    std::optional<ActivityUserRef> owner;
    std::optional<ActivityTeamRef> team;
    // Absent (not empty) when the key is missing or null.
    std::optional<QList<ActivityParticipant>> participants;
    std::optional<QString> updatedAt;

    static Activity fromJson(const boost::json::object &json);
    // The 15 keys in order, absent values as null.
    boost::json::object toJson() const;

    // 0 without a participant list.
    qint64 presentCount() const;
    // The participants less the present ones; one without pivot is absent.
    qint64 absentCount() const;
    // Whether a participant's id is `userId`; false without a list.
    bool isParticipant(qint64 userId) const;

    bool operator==(const Activity &) const = default;
};

struct ActivityStatus
{
    // "Activité future", "Activité en cours", "Activité annulée", "Activité terminée";
    // "Inconnue" otherwise.
    static QString label(qint64 statut);
};

} // namespace kelza
