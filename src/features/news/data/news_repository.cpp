#include "features/news/data/news_repository.h"

#include "core/constants/api_constants.h"
#include "core/network/failure.h"
#include "core/network/failure_conversion.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_qt.h"
#include "platform/json/json_reader.h"

#include <algorithm>
#include <utility>

namespace kelza {

namespace {

// A post created offline has no server id yet: nothing about it is asked of the server
// before the sync has sent it.
void requireSentPost(qint64 id)
{
    if (id < 1)
        throw Failure(NewsRepository::notSentMessage);
}

boost::json::object newsPayload(const QString &contenu)
{
    return boost::json::object{{"contenu", json::toJsonString(contenu)}};
}

// The like state of an answer: its "liked", false without body or key.
bool likeStateOf(const std::optional<boost::json::value> &answer)
{
    if (!answer || answer->is_null())
        return false;
    return json::readBoolOr(json::objectValue(*answer), "liked", false);
}

} // namespace

NewsRepository::NewsRepository(AppDatabase &db, ApiClient &api, const Clock *clock)
    : LocalFirstRepository(
          db, api, entityTypeName, &News::fromJson, [](const News &news) { return news.toJson(); },
          [](const News &news) { return QString::number(news.id); }, clock)
{ }

QCoro::Task<News> NewsRepository::fetchDetail(qint64 id)
{
    requireSentPost(id);
    auto fetching = fetchAndCache(ApiConstants::newsById(id));
    co_return co_await fetching;
}

QCoro::Task<News> NewsRepository::create(QString contenu)
{
    auto buildLocal = [this, contenu] {
        return boost::json::object{
            {"id", localRecordId()}, {"id_utilisateur", 0}, {"contenu", json::toJsonString(contenu)},
            {"statut", 1},           {"comments_count", 0}, {"likes_count", 0}};
    };
    auto creating = transportErrorsAsFailures(mutate(QStringLiteral("/news"), "POST", QStringLiteral("create"),
                                                     buildLocal, std::nullopt, newsPayload(contenu)));
    co_return *(co_await creating);
}

QCoro::Task<News> NewsRepository::update(qint64 id, QString contenu)
{
    requireSentPost(id);
    const QString key = QString::number(id);
    // The local copy is the cached post with the new body; only a post the cache does not
    // hold gets a bare record.
    auto finding = db().findOne(entityType(), key);
    const std::optional<CachedEntity> cached = co_await finding;
    boost::json::object local{{"id", id}, {"id_utilisateur", 0}, {"statut", 1}};
    if (cached)
        local = recordOf(*cached);
    local["contenu"] = json::toJsonString(contenu);

    auto updating = transportErrorsAsFailures(mutate(
        ApiConstants::newsById(id), "PUT", QStringLiteral("update"), [local] { return local; }, key,
        newsPayload(contenu)));
    co_return *(co_await updating);
}

QCoro::Task<> NewsRepository::deleteNews(qint64 id)
{
    requireSentPost(id);
    auto deleting = transportErrorsAsFailures(mutate(
        ApiConstants::newsById(id), "DELETE", QStringLiteral("delete"),
        [] { return std::optional<boost::json::object>(); }, QString::number(id), std::nullopt));
    co_await deleting;
}

QCoro::Task<NewsComment> NewsRepository::addComment(qint64 id, QString contenu)
{
    requireSentPost(id);
    auto posting = transportErrorsAsFailures(
        api().post<boost::json::value>(ApiConstants::newsComments(id), boost::json::value(newsPayload(contenu))));
    const ApiResponse<boost::json::value> answer = co_await posting;
    NewsComment comment = NewsComment::fromJson(json::objectValue(answer.data.value_or(boost::json::value())));
    auto adjusting = adjustCached(id, [](News &news) { ++news.commentsCount; });
    co_await adjusting;
    co_return comment;
}

QCoro::Task<bool> NewsRepository::toggleLike(qint64 id)
{
    requireSentPost(id);
    auto posting = transportErrorsAsFailures(api().post<boost::json::value>(ApiConstants::newsLike(id)));
    const ApiResponse<boost::json::value> answer = co_await posting;
    const bool liked = likeStateOf(answer.data);
    auto adjusting = adjustCached(id, [liked](News &news) {
        news.likesCount = std::clamp(news.likesCount + (liked ? 1 : -1), qint64(0), maxLikesCount);
        news.liked = liked;
        news.likedLocal = liked;
    });
    co_await adjusting;
    co_return liked;
}

QCoro::Task<> NewsRepository::adjustCached(qint64 id, std::function<void(News &)> change)
{
    // The row is read and written in one step of the database worker: two answers for one
    // post never write over each other.
    auto adjusting = db().updateEntity(
        entityType(), QString::number(id),
        [change = std::move(change)](const CachedEntity &row) -> std::optional<QByteArray> {
            News news = News::fromJson(recordOf(row));
            change(news);
            return json::serializeJson(news.toJson());
        },
        now());
    co_await adjusting;
}

SyncableResource NewsRepository::syncResource()
{
    SyncableResource resource;
    resource.entityType = entityTypeName;
    resource.endpoint = QStringLiteral("/news");
    resource.label = QStringLiteral("Actualités");
    resource.idKey = QStringLiteral("id");
    resource.updatedAtKey = QStringLiteral("updated_at");
    resource.parsePage = &SyncableResource::laravelPage;
    return resource;
}

} // namespace kelza
