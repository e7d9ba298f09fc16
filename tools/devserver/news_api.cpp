#include "news_api.h"

#include "json_fields.h"
#include "list_window.h"
#include "page_text.h"
#include "users.h"

#include <QJsonArray>

#include <algorithm>

namespace kelza::devserver {

namespace {

HttpResponse newsNotFound()
{
    return HttpResponse::message(404, QStringLiteral("Publication introuvable."));
}

// The trimmed "contenu" of the body; none when it is missing, no text or blank.
std::optional<QString> newsText(const QJsonObject &body)
{
    const QString text = body.value(QStringLiteral("contenu")).toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

HttpResponse emptyNewsText(const QString &what)
{
    return HttpResponse::validation(QStringLiteral("contenu"), what);
}

bool isLikedBy(const RecordStore &store, qint64 postId, qint64 userId)
{
    const QList<QJsonObject> likes = store.withValue(NewsApi::likesTable, QStringLiteral("id_entre"), postId);
    return std::any_of(likes.cbegin(), likes.cend(), [userId](const QJsonObject &like) {
        return intOf(like, QStringLiteral("id_utilisateur")) == userId;
    });
}

// The person reference of the account that wrote `record`; null when it is gone.
QJsonValue authorOf(const RecordStore &store, const QJsonObject &record)
{
    const auto author = store.find(users::table, intOf(record, QStringLiteral("id_utilisateur")));
    return author ? QJsonValue(users::personRef(*author)) : QJsonValue(QJsonValue::Null);
}

bool belongsToPost(const QJsonObject &record, qint64 postId)
{
    return intOf(record, QStringLiteral("id_entre")) == postId;
}

} // namespace

std::optional<QJsonObject> NewsApi::listed(const QJsonObject &record, const QJsonObject &user, const RecordStore &store)
{
    if (!isVisibleTo(record, user, store))
        return std::nullopt;
    return withFields(record, shownTo(record, user, store));
}

bool NewsApi::isVisibleTo(const QJsonObject &record, const QJsonObject &user, const RecordStore &)
{
    return record.value(QStringLiteral("statut")).toInt(1) == 1 ||
        intOf(record, QStringLiteral("id_utilisateur")) == recordId(user);
}

QJsonObject NewsApi::shownTo(const QJsonObject &record, const QJsonObject &user, const RecordStore &store)
{
    return {{QStringLiteral("liked"), isLikedBy(store, recordId(record), recordId(user))},
            {QStringLiteral("author"), authorOf(store, record)}};
}

QJsonObject NewsApi::commentView(const QJsonObject &comment, const RecordStore &store)
{
    QJsonObject view = comment;
    view.insert(QStringLiteral("user"), authorOf(store, comment));
    return view;
}

RouteHandler NewsApi::onPost(HttpResponse (NewsApi::*handler)(const ApiCall &, QJsonObject), bool authorOnly)
{
    return [this, handler, authorOnly](const ApiCall &call) {
        const auto record = m_context.store.find(table, call.ids.first());
        const auto post = record ? listed(*record, call.user, m_context.store) : std::nullopt;
        if (!post)
            return newsNotFound();
        if (authorOnly && intOf(*post, QStringLiteral("id_utilisateur")) != call.userId())
            return HttpResponse::message(403, QStringLiteral("Seul l'auteur peut modifier cette publication."));
        return (this->*handler)(call, *record);
    };
}

void NewsApi::registerRoutes(Router &router)
{
    router.add("POST", QStringLiteral("/news"), Access::SignedIn, [this](const ApiCall &call) { return create(call); });
    router.add("GET", QStringLiteral("/news/{id}"), Access::SignedIn,
               [this](const ApiCall &call) { return detail(call); });
    router.add("PUT", QStringLiteral("/news/{id}"), Access::SignedIn, onPost(&NewsApi::update, true));
    router.add("DELETE", QStringLiteral("/news/{id}"), Access::SignedIn, onPost(&NewsApi::remove, true));
    router.add("POST", QStringLiteral("/news/{id}/comments"), Access::SignedIn, onPost(&NewsApi::comment, false));
    router.add("POST", QStringLiteral("/news/{id}/like"), Access::SignedIn, onPost(&NewsApi::toggleLike, false));
}

HttpResponse NewsApi::create(const ApiCall &call)
{
    const std::optional<QString> text = newsText(call.body());
    if (!text)
        return emptyNewsText(QStringLiteral("Le contenu de la publication est requis."));
    const QString now = m_context.nowText();
    QJsonObject post{{QStringLiteral("id_utilisateur"), call.userId()},
                     {QStringLiteral("contenu"), *text},
                     {QStringLiteral("statut"), 1},
                     {QStringLiteral("comments_count"), 0},
                     {QStringLiteral("likes_count"), 0},
                     {QStringLiteral("views_count"), 0},
                     {QStringLiteral("created_at"), now},
                     {QStringLiteral("updated_at"), now}};
    post = m_context.store.insert(table, post);
    return HttpResponse::json(201, *listed(post, call.user, m_context.store));
}

HttpResponse NewsApi::detail(const ApiCall &call) const
{
    const auto record = m_context.store.find(table, call.ids.first());
    auto post = record ? listed(*record, call.user, m_context.store) : std::nullopt;
    if (!post)
        return newsNotFound();
    QList<QJsonObject> comments;
    for (const QJsonObject &comment : m_context.store.all(commentsTable)) {
        if (belongsToPost(comment, recordId(*post)))
            comments.append(comment);
    }
    // Oldest first; comments of one instant in the order they were written.
    std::stable_sort(comments.begin(), comments.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QStringLiteral("created_at")).toString() < b.value(QStringLiteral("created_at")).toString();
    });
    post->insert(QStringLiteral("comments"), newestWithin(comments, commentsWindow, [this](const QJsonObject &comment) {
                     return commentView(comment, m_context.store);
                 }));
    return HttpResponse::json(200, *post);
}

HttpResponse NewsApi::update(const ApiCall &call, QJsonObject post)
{
    const std::optional<QString> text = newsText(call.body());
    if (!text)
        return emptyNewsText(QStringLiteral("Le contenu de la publication est requis."));
    post.insert(QStringLiteral("contenu"), *text);
    post.insert(QStringLiteral("updated_at"), m_context.nowText());
    m_context.store.replace(table, post);
    return HttpResponse::json(200, *listed(post, call.user, m_context.store));
}

HttpResponse NewsApi::remove(const ApiCall &, QJsonObject post)
{
    const qint64 id = recordId(post);
    m_context.store.remove(table, id);
    m_context.store.removeIf(commentsTable, [id](const QJsonObject &comment) { return belongsToPost(comment, id); });
    m_context.store.removeIf(likesTable, [id](const QJsonObject &like) { return belongsToPost(like, id); });
    return HttpResponse::message(200, QStringLiteral("Publication supprimée."));
}

HttpResponse NewsApi::comment(const ApiCall &call, QJsonObject post)
{
    const std::optional<QString> text = newsText(call.body());
    if (!text)
        return emptyNewsText(QStringLiteral("Le commentaire est vide."));
    const QString now = m_context.nowText();
    const QJsonObject comment = m_context.store.insert(commentsTable,
                                                       {{QStringLiteral("id_utilisateur"), call.userId()},
                                                        {QStringLiteral("id_entre"), recordId(post)},
                                                        {QStringLiteral("contenu"), *text},
                                                        {QStringLiteral("statut"), 1},
                                                        {QStringLiteral("created_at"), now}});
    post.insert(QStringLiteral("comments_count"), intOf(post, QStringLiteral("comments_count")) + 1);
    post.insert(QStringLiteral("updated_at"), now);
    m_context.store.replace(table, post);
    return HttpResponse::json(201, commentView(comment, m_context.store));
}

HttpResponse NewsApi::toggleLike(const ApiCall &call, QJsonObject post)
{
    const qint64 id = recordId(post);
    const qint64 userId = call.userId();
    const bool liked = !isLikedBy(m_context.store, id, userId);
    if (liked) {
        m_context.store.insert(likesTable,
                               {{QStringLiteral("id_entre"), id}, {QStringLiteral("id_utilisateur"), userId}});
    } else {
        m_context.store.removeIf(likesTable, [id, userId](const QJsonObject &like) {
            return belongsToPost(like, id) && intOf(like, QStringLiteral("id_utilisateur")) == userId;
        });
    }
    const qint64 count = intOf(post, QStringLiteral("likes_count")) + (liked ? 1 : -1);
    post.insert(QStringLiteral("likes_count"), std::max<qint64>(count, 0));
    post.insert(QStringLiteral("updated_at"), m_context.nowText());
    m_context.store.replace(table, post);
    return HttpResponse::json(200, QJsonObject{{QStringLiteral("liked"), liked}});
}

} // namespace kelza::devserver
