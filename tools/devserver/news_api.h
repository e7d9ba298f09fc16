#pragma once

#include "record_store.h"
#include "router.h"
#include "server_context.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace kelza::devserver {

// The news posts beyond their list: publishing (any signed-in user), one post with its
// comments, editing and deleting (the author only), comments and likes. Each change moves
// the post's "updated_at", so that the next pull of the list brings it.
class NewsApi
{
public:
    inline static const QString table = QStringLiteral("news");
    // {"id", "id_entre" (the post), "id_utilisateur", "contenu", "statut", "created_at"}
    inline static const QString commentsTable = QStringLiteral("news_comments");
    // {"id", "id_entre" (the post), "id_utilisateur"}: who likes which post.
    inline static const QString likesTable = QStringLiteral("news_likes");

    explicit NewsApi(ServerContext &context)
        : m_context(context)
    { }

    void registerRoutes(Router &router);

    // The post as `user` sees it in the list and the detail: published posts, and the
    // user's own unpublished ones; "liked" for that user and the "author" as he is now.
    static std::optional<QJsonObject> listed(const QJsonObject &record, const QJsonObject &user,
                                             const RecordStore &store);
    // Whether `user` sees the post: published, or his own.
    static bool isVisibleTo(const QJsonObject &record, const QJsonObject &user, const RecordStore &store);
    // What the post shows `user` beyond what is stored: "liked", and "author", the person
    // reference of the author's account as it is now (null when it is gone).
    static QJsonObject shownTo(const QJsonObject &record, const QJsonObject &user, const RecordStore &store);
    // The comment as answered: with its author's person reference ("user", null when the
    // author is gone).
    static QJsonObject commentView(const QJsonObject &comment, const RecordStore &store);

private:
    HttpResponse create(const ApiCall &call);
    HttpResponse detail(const ApiCall &call) const;
    // The handler of a call on the post it names, reached only when the caller sees it
    // (and, for `authorOnly`, wrote it).
    RouteHandler onPost(HttpResponse (NewsApi::*handler)(const ApiCall &, QJsonObject post), bool authorOnly);

    HttpResponse update(const ApiCall &call, QJsonObject post);
    HttpResponse remove(const ApiCall &call, QJsonObject post);
    HttpResponse comment(const ApiCall &call, QJsonObject post);
    HttpResponse toggleLike(const ApiCall &call, QJsonObject post);

    ServerContext &m_context;
};

} // namespace kelza::devserver
