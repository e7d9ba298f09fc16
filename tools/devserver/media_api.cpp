#include "media_api.h"

#include "json_fields.h"
#include "matches.h"
#include "upload_parts.h"
#include "users.h"

#include <algorithm>

namespace kelza::devserver {

namespace {

bool likes(const QJsonObject &like, qint64 mediaId, qint64 userId)
{
    return intOf(like, QStringLiteral("id_media")) == mediaId &&
        intOf(like, QStringLiteral("id_utilisateur")) == userId;
}

// The event of the match the photo shows: temps, jeu and its player.
QJsonValue eventView(const ServerContext &context, const QJsonObject &media)
{
    const QJsonValue eventId = media.value(QStringLiteral("id_evenement"));
    if (eventId.isNull() || eventId.isUndefined())
        return QJsonValue::Null;
    const auto match = context.store.find(matches::table, intOf(media, QStringLiteral("id_entre")));
    if (!match)
        return QJsonValue::Null;
    for (const QJsonValue &value : match->value(QStringLiteral("game_events")).toArray()) {
        const QJsonObject event = value.toObject();
        if (intOf(event, QStringLiteral("id")) != eventId.toInteger())
            continue;
        return QJsonObject{{QStringLiteral("temps"), event.value(QStringLiteral("temps"))},
                           {QStringLiteral("jeu"), event.value(QStringLiteral("jeu"))},
                           {QStringLiteral("player"), event.value(QStringLiteral("player"))}};
    }
    return QJsonValue::Null;
}

HttpResponse invalid(const QString &field, const QString &text)
{
    return HttpResponse::validation(field, text);
}

} // namespace

void MediaApi::registerRoutes(Router &router)
{
    router.add("POST", QStringLiteral("/media"), Access::SignedIn,
               [this](const ApiCall &call) { return upload(call); });
    router.add("POST", QStringLiteral("/media/{id}/like"), Access::SignedIn,
               [this](const ApiCall &call) { return toggleLike(call); });
}

QJsonObject MediaApi::view(const ServerContext &context, const QJsonObject &media, qint64 viewerId)
{
    const qint64 mediaId = intOf(media, QStringLiteral("id"));
    int likesCount = 0;
    bool likedByViewer = false;
    for (const QJsonObject &like : context.store.all(likesTable)) {
        if (intOf(like, QStringLiteral("id_media")) != mediaId)
            continue;
        ++likesCount;
        likedByViewer |= intOf(like, QStringLiteral("id_utilisateur")) == viewerId;
    }
    QJsonObject item = media;
    item.insert(QStringLiteral("likes_count"), likesCount);
    item.insert(QStringLiteral("liked_by_me"), likedByViewer);
    const auto owner = context.store.find(users::table, intOf(media, QStringLiteral("id_utilisateur")));
    item.insert(QStringLiteral("owner"), owner ? QJsonValue(users::personRef(*owner)) : QJsonValue(QJsonValue::Null));
    item.insert(QStringLiteral("event"), eventView(context, media));
    return item;
}

HttpResponse MediaApi::upload(const ApiCall &call)
{
    if (m_mediaRoot.isEmpty())
        return HttpResponse::message(503, QStringLiteral("Le serveur n'a pas de dossier de médias."));
    const HttpRequest &request = call.request;
    const std::optional<QByteArray> photo = filePart(request, "fichier");
    if (!photo || photo->isEmpty())
        return invalid(QStringLiteral("fichier"), QStringLiteral("La photo est requise."));
    if (photo->size() > maxPhotoBytes)
        return invalid(QStringLiteral("fichier"), QStringLiteral("La photo ne doit pas dépasser 5 Mo."));
    const QString extension = imageExtension(*photo);
    if (extension.isEmpty())
        return invalid(QStringLiteral("fichier"),
                       QStringLiteral("La photo doit être une image PNG, JPEG, GIF ou WebP."));
    if (textPart(request, "tables").value_or(QString()) != QLatin1String("matchs"))
        return invalid(QStringLiteral("tables"), QStringLiteral("Seules les photos de matchs sont acceptées."));
    bool ok = false;
    const qint64 matchId = textPart(request, "id_entre").value_or(QString()).toLongLong(&ok);
    const auto match = ok ? m_context.store.find(matches::table, matchId) : std::nullopt;
    if (!match)
        return invalid(QStringLiteral("id_entre"), QStringLiteral("Le match est introuvable."));
    QJsonValue eventId = QJsonValue::Null;
    if (const std::optional<QString> event = textPart(request, "id_evenement")) {
        const qint64 id = event->toLongLong(&ok);
        const QJsonArray events = match->value(QStringLiteral("game_events")).toArray();
        const bool known = ok && std::any_of(events.cbegin(), events.cend(), [id](const QJsonValue &value) {
                               return intOf(value.toObject(), QStringLiteral("id")) == id;
                           });
        if (!known)
            return invalid(QStringLiteral("id_evenement"), QStringLiteral("L'évènement n'appartient pas à ce match."));
        eventId = id;
    }
    const QList<QJsonObject> all = m_context.store.all(table);
    const auto photos = std::count_if(all.cbegin(), all.cend(), [matchId](const QJsonObject &media) {
        return intOf(media, QStringLiteral("id_entre")) == matchId;
    });
    if (photos >= maxPhotosPerMatch)
        return invalid(QStringLiteral("id_entre"),
                       QStringLiteral("Ce match a déjà %1 photos : il n'en accepte plus.").arg(maxPhotosPerMatch));
    // The texts' lengths were checked with every other body.
    const QString comment = textPart(request, "commentaire").value_or(QString()).trimmed();

    const QString now = m_context.nowText();
    QJsonObject media = m_context.store.insert(
        table,
        {{QStringLiteral("type"), textPart(request, "type").value_or(QStringLiteral("photo"))},
         {QStringLiteral("tables"), QStringLiteral("matchs")},
         {QStringLiteral("id_entre"), matchId},
         {QStringLiteral("id_evenement"), eventId},
         {QStringLiteral("commentaire"), comment.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(comment)},
         {QStringLiteral("id_utilisateur"), call.userId()},
         {QStringLiteral("created_at"), now},
         {QStringLiteral("updated_at"), now}});
    // Nothing of the client's file name is used.
    const QString relativePath = QStringLiteral("media/photo_%1_%2.%3")
                                     .arg(recordId(media))
                                     .arg(m_context.now().toMSecsSinceEpoch())
                                     .arg(extension);
    if (!storeMediaFile(m_mediaRoot, relativePath, *photo)) {
        m_context.store.remove(table, recordId(media));
        return HttpResponse::message(500, QStringLiteral("La photo n'a pas pu être enregistrée."));
    }
    media.insert(QStringLiteral("fichier"), relativePath);
    m_context.store.replace(table, media);
    return HttpResponse::json(201, view(m_context, media, call.userId()));
}

HttpResponse MediaApi::toggleLike(const ApiCall &call)
{
    const qint64 mediaId = call.ids.first();
    if (!m_context.store.find(table, mediaId))
        return HttpResponse::message(404, QStringLiteral("Photo introuvable."));
    const qint64 userId = call.userId();
    const bool removed =
        m_context.store.removeIf(likesTable, [&](const QJsonObject &like) { return likes(like, mediaId, userId); }) > 0;
    if (!removed) {
        m_context.store.insert(likesTable,
                               {{QStringLiteral("id_media"), mediaId},
                                {QStringLiteral("id_utilisateur"), userId},
                                {QStringLiteral("created_at"), m_context.nowText()}});
    }
    int count = 0;
    for (const QJsonObject &like : m_context.store.all(likesTable))
        count += intOf(like, QStringLiteral("id_media")) == mediaId ? 1 : 0;
    return HttpResponse::json(200,
                              QJsonObject{{QStringLiteral("likes_count"), count}, {QStringLiteral("liked"), !removed}});
}

} // namespace kelza::devserver
