#pragma once

#include <QString>
#include <QtGlobal>

#include <boost/json/fwd.hpp>

#include <optional>

namespace kelza {

// One published photo of a match, as a match overview lists it and an upload answers it.
// Read leniently for its numbers (a number truncated, a text of digits read, anything
// else 0) and strictly for its texts: "fichier", "commentaire", "tables", "created_at"
// and the owner's "avatar" must be text or absent, another type throws
// json::JsonTypeError. The client never sends one.
struct MediaItem
{
    qint64 id = 0;
    // The stored path or address of the picture.
    std::optional<QString> fichier;
    std::optional<QString> commentaire;
    // The kind of record the photo belongs to ("matchs").
    std::optional<QString> tables;
    // The match; none when "id_entre" is missing or null.
    std::optional<qint64> idEntre;
    // The match event the photo shows; same rule.
    std::optional<qint64> idEvenement;
    // "67' Buts Marqués de Awa Koné": the event's time, type and player, the parts it
    // lacks left out; none when "event" is no object.
    std::optional<QString> eventLabel;
    // ISO date-time.
    std::optional<QString> createdAt;
    qint64 likesCount = 0;
    // Only the JSON value true.
    bool likedByMe = false;
    // The author.
    qint64 idUtilisateur = 0;
    // prenoms then nom, trimmed (possibly ""); none when "owner" is missing, empty or no
    // object, and so is the avatar.
    std::optional<QString> ownerName;
    std::optional<QString> ownerAvatar;

    static MediaItem fromJson(const boost::json::object &json);

    bool operator==(const MediaItem &) const = default;
};

} // namespace kelza
