#pragma once

#include "router.h"
#include "server_context.h"

#include <QJsonObject>

namespace kelza::devserver {

// Photos of matches: publishing one (multipart) and liking one.
class MediaApi
{
public:
    // Uploaded photos go under <mediaRoot>/media; no uploads when it is empty.
    MediaApi(ServerContext &context, QString mediaRoot)
        : m_context(context)
        , m_mediaRoot(std::move(mediaRoot))
    { }

    void registerRoutes(Router &router);

    static inline const QString table = QStringLiteral("media");
    static inline const QString likesTable = QStringLiteral("media_likes");
    // The largest photo accepted.
    static constexpr qsizetype maxPhotoBytes = 5 * 1024 * 1024;
    // The photos one match holds at most: with its texts capped, a match overview stays
    // well under a megabyte whatever they say.
    static constexpr int maxPhotosPerMatch = 100;

    // A photo as the client reads it: the record with its like count, whether the viewer
    // likes it, its author ("owner": id, nom, prenoms, avatar; null when the author is
    // gone) and its event ("event": temps, jeu, player; null without event).
    static QJsonObject view(const ServerContext &context, const QJsonObject &media, qint64 viewerId);

private:
    HttpResponse upload(const ApiCall &call);
    HttpResponse toggleLike(const ApiCall &call);

    ServerContext &m_context;
    QString m_mediaRoot;
};

} // namespace kelza::devserver
