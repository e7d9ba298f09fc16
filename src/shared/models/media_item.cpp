/*
 * Turns one JSON object into a MediaItem, field by field. Helpers in the anonymous namespace
 * handle the values that need more than one read: optional numbers and the label composed from the
 * nested event. A text of the wrong type throws out of fromJson, so no half-filled item is
 * returned.
 */
#include "shared/models/media_item.h"

#include "platform/json/json_qt.h"
#include "platform/json/json_reader.h"
#include "shared/utils/json_text_form.h"
#include "shared/utils/whole_number.h"

#include <QStringList>

#include <boost/json/object.hpp>

namespace kelza {

namespace {

// The readers of this record; whole numbers are read as the match overview reads them, the
// proposals have readers of their own.

// None for a missing key or null, the whole number otherwise.
std::optional<qint64> optionalWholeNumberOf(const boost::json::object &json, boost::json::string_view key)
{
    const boost::json::value *value = json.if_contains(key);
    // Tested before the conversion, so that a null id stays "none" and is not turned into a
    // number.
    if (!value || value->is_null())
        return std::nullopt;
    return wholeNumberOf(value);
}

// Collects the parts that are present and joins them with single spaces. With "temps" 67 and "jeu"
// "But" but no player, the label is "67' But".
std::optional<QString> eventLabelOf(const boost::json::object &json)
{
    const boost::json::value *value = json.if_contains("event");
    if (!value || !value->is_object())
        return std::nullopt;
    const boost::json::object &event = value->get_object();
    QStringList parts;
    if (const boost::json::value *time = event.if_contains("temps"); time && !time->is_null())
        parts.append(jsonTextForm(event, "temps") + u'\'');
    if (const boost::json::value *type = event.if_contains("jeu"); type && !type->is_null())
        parts.append(jsonTextForm(event, "jeu"));
    // The player must be an object, not merely non-null, since its names are read from inside it.
    if (const boost::json::value *player = event.if_contains("player"); player && player->is_object()) {
        const boost::json::object &person = player->get_object();
        parts.append(
            (QStringLiteral("de ") + jsonTextForm(person, "prenoms") + u' ' + jsonTextForm(person, "nom")).trimmed());
    }
    // An event object with none of the three parts gives an empty label, not an absent one.
    return parts.join(u' ');
}

} // namespace

MediaItem MediaItem::fromJson(const boost::json::object &json)
{
    MediaItem item;
    item.id = wholeNumberOf(json, "id");
    item.fichier = json::readOptionalString(json, "fichier");
    item.commentaire = json::readOptionalString(json, "commentaire");
    item.tables = json::readOptionalString(json, "tables");
    item.idEntre = optionalWholeNumberOf(json, "id_entre");
    item.idEvenement = optionalWholeNumberOf(json, "id_evenement");
    item.eventLabel = eventLabelOf(json);
    item.createdAt = json::readOptionalString(json, "created_at");
    item.likesCount = wholeNumberOf(json, "likes_count");
    const boost::json::value *liked = json.if_contains("liked_by_me");
    // The kind is checked first because get_bool does not check it; 1 or "true" therefore counts
    // as not liked.
    item.likedByMe = liked && liked->is_bool() && liked->get_bool();
    item.idUtilisateur = wholeNumberOf(json, "id_utilisateur");
    const boost::json::value *owner = json.if_contains("owner");
    // An empty object counts as no owner, leaving both owner fields unset.
    if (owner && owner->is_object() && !owner->get_object().empty()) {
        const boost::json::object &person = owner->get_object();
        // Trimming removes the joining space when one of the names is empty.
        item.ownerName = (jsonTextForm(person, "prenoms") + u' ' + jsonTextForm(person, "nom")).trimmed();
        item.ownerAvatar = json::readOptionalString(person, "avatar");
    }
    return item;
}

} // namespace kelza
