#pragma once

#include "core/database/local_first_repository.h"
#include "core/sync/syncable_resource.h"
#include "features/news/data/models/news.h"

#include <QString>

#include <QCoro/QCoroTask>

namespace kelza {

class Clock;

// The news posts: the feed lives in the cache (rows of the entity type "news", pulled from
// "/news" by the sync service); a post's detail is read from the server and cached;
// publishing, editing and deleting are local-first writes, queued in the outbox when the
// server cannot be reached. Comments and likes need the server; once it has answered, the
// cached copy of the post takes the new counters.
//
// A post created offline (an id below 1) is never asked of the server: every call about it
// throws the Failure notSentMessage without a request.
class NewsRepository final : public LocalFirstRepository<News>
{
public:
    static inline const QString entityTypeName = QStringLiteral("news");
    static inline const QString notSentMessage =
        QStringLiteral("Publication pas encore envoyée au serveur : elle le sera au retour du réseau.");
    // The cached like count never goes beyond it.
    static constexpr qint64 maxLikesCount = qint64(1) << 30;

    // Both must outlive the repository; `clock` gives "now" (the system clock when none).
    NewsRepository(AppDatabase &db, ApiClient &api, const Clock *clock = nullptr);

    // The post from the server (a one-key wrapping object is unwrapped), cached. Errors
    // reach the caller unconverted.
    QCoro::Task<News> fetchDetail(qint64 id);

    // The writes below turn a transport error into its Failure; a Failure and any other
    // error (an answer the readers refuse) pass unchanged, and the cache is left as it was.

    // The server's post, or, when the server cannot be reached, a local copy: a negative
    // id, no author yet, zero counters.
    QCoro::Task<News> create(QString contenu);
    // The server's post, or, when the server cannot be reached, the cached post with the
    // new body (author, counters and dates kept).
    QCoro::Task<News> update(qint64 id, QString contenu);
    // The cached post is marked deleted, online or not.
    QCoro::Task<> deleteNews(qint64 id);
    // The server's comment (a bare object); the cached post counts one comment more, its
    // list of comments unchanged.
    QCoro::Task<NewsComment> addComment(qint64 id, QString contenu);
    // Likes the post or takes the like back, as the server decides; gives the new state
    // (false for an answer without body or "liked"; a "liked" that is no boolean throws
    // json::JsonTypeError). The cached post then takes it, and its count moves by one,
    // within 0 and maxLikesCount. Nothing changes before the server's answer.
    QCoro::Task<bool> toggleLike(qint64 id);

    // The resource the sync service pulls for this repository.
    static SyncableResource syncResource();

    using LocalFirstRepository<News>::all;
    using LocalFirstRepository<News>::findById;
    using LocalFirstRepository<News>::watchAll;

private:
    // Writes the cached post, when there is one, as `change` leaves it; several adjustments
    // of one post are applied one after the other, each to the row the previous one wrote.
    QCoro::Task<> adjustCached(qint64 id, std::function<void(News &)> change);
};

} // namespace kelza
