#include "features/notifications/data/models/app_notification.h"

#include "platform/json/json_qt.h"
#include "platform/json/json_reader.h"

#include <boost/json/object.hpp>

namespace kelza {

NotificationProposition NotificationProposition::fromJson(const boost::json::object &json)
{
    using namespace json;
    NotificationProposition proposition;
    proposition.id = readInt(json, "id");
    proposition.idProposeur = readOptionalInt(json, "id_proposeur");
    proposition.idProposee = readOptionalInt(json, "id_proposee");
    proposition.statut = readIntOr(json, "statut", 0);
    return proposition;
}

boost::json::object NotificationProposition::toJson() const
{
    using json::toJsonValue;
    boost::json::object out;
    out["id"] = id;
    out["id_proposeur"] = toJsonValue(idProposeur);
    out["id_proposee"] = toJsonValue(idProposee);
    out["statut"] = statut;
    return out;
}

AppNotification AppNotification::fromJson(const boost::json::object &json)
{
    using namespace json;
    AppNotification notification;
    notification.id = readInt(json, "id");
    notification.titre = readString(json, "titre");
    notification.contenu = readOptionalString(json, "contenu");
    notification.image = readOptionalString(json, "image");
    notification.lien = readOptionalString(json, "lien");
    notification.statut = readIntOr(json, "statut", 0);
    notification.tables = readOptionalString(json, "tables");
    notification.categorie = readOptionalString(json, "categorie");
    notification.photo = readOptionalString(json, "photo");
    notification.idProposition = readOptionalInt(json, "id_proposition");
    notification.proposition = readOptionalRecord(json, "proposition", &NotificationProposition::fromJson);
    notification.titrePublication = readOptionalString(json, "titre_publication");
    notification.contenuPublication = readOptionalString(json, "contenu_publication");
    notification.createdAt = readOptionalString(json, "created_at");
    notification.updatedAt = readOptionalString(json, "updated_at");
    notification.readLocal = readBoolOr(json, "_read_local", false);
    notification.statutLecture = readOptionalString(json, "statut_lecture").value_or(QStringLiteral("non lu"));
    return notification;
}

boost::json::object AppNotification::toJson() const
{
    using json::toJsonValue;
    boost::json::object out;
    out["id"] = id;
    out["titre"] = toJsonValue(titre);
    out["contenu"] = toJsonValue(contenu);
    out["image"] = toJsonValue(image);
    out["lien"] = toJsonValue(lien);
    out["statut"] = statut;
    out["tables"] = toJsonValue(tables);
    out["categorie"] = toJsonValue(categorie);
    out["photo"] = toJsonValue(photo);
    out["id_proposition"] = toJsonValue(idProposition);
    out["proposition"] = proposition ? boost::json::value(proposition->toJson()) : boost::json::value();
    out["titre_publication"] = toJsonValue(titrePublication);
    out["contenu_publication"] = toJsonValue(contenuPublication);
    out["created_at"] = toJsonValue(createdAt);
    out["updated_at"] = toJsonValue(updatedAt);
    out["_read_local"] = readLocal;
    out["statut_lecture"] = toJsonValue(statutLecture);
    return out;
}

bool AppNotification::isRead() const
{
    return readLocal || statutLecture == u"lu";
}

} // namespace kelza
