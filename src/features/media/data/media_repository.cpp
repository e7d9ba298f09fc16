/*
 * Sends photos and likes to the server through the API client and turns the JSON answers into
 * models. Both requests are wrapped so that transport errors become Failures, and both answers go
 * through answerBodyOf before their fields are read. No state is kept between calls.
 */
#include "features/media/data/media_repository.h"

#include "core/network/api_client.h"
#include "core/network/failure_conversion.h"
#include "platform/http/multipart_form.h"
#include "platform/json/json_reader.h"
#include "shared/utils/whole_number.h"

#include <utility>

namespace kelza {

namespace {

// The body of an answer as an object; an empty answer as an empty object.
boost::json::object answerBodyOf(const ApiResponse<boost::json::value> &answer)
{
    if (!answer.data || answer.data->is_null())
        return {};
    return json::objectValue(*answer.data);
}

} // namespace

MediaRepository::MediaRepository(ApiClient &api)
    : m_api(api)
{ }

// The texts are taken by value because the coroutine can suspend, and a reference could then
// outlive the caller's string.
QCoro::Task<MediaItem> MediaRepository::upload(QString comment, qint64 matchId, std::optional<qint64> eventId,
                                               QString filePath)
{
    http::MultipartForm form;
    form.addFile(QStringLiteral("fichier"), filePath);
    form.addField(QStringLiteral("type"), QStringLiteral("photo"));
    form.addField(QStringLiteral("tables"), QStringLiteral("matchs"));
    form.addField(QStringLiteral("id_entre"), QString::number(matchId));
    if (eventId)
        form.addField(QStringLiteral("id_evenement"), QString::number(*eventId));
    if (!comment.isEmpty())
        form.addField(QStringLiteral("commentaire"), comment);
    auto uploading = transportErrorsAsFailures(m_api.uploadFile<boost::json::value>(QStringLiteral("/media"), form));
    const ApiResponse<boost::json::value> answer = co_await uploading;
    co_return MediaItem::fromJson(answerBodyOf(answer));
}

QCoro::Task<LikeState> MediaRepository::toggleLike(qint64 mediaId)
{
    auto liking = transportErrorsAsFailures(
        m_api.post<boost::json::value>(QStringLiteral("/media/") + QString::number(mediaId) + QStringLiteral("/like")));
    const ApiResponse<boost::json::value> answer = co_await liking;
    const boost::json::object body = answerBodyOf(answer);
    LikeState state;
    // A missing or null count leaves the default 0, whereas another type, such as a string, is
    // refused.
    if (const boost::json::value *count = body.if_contains("likes_count"); count && !count->is_null()) {
        if (!count->is_number())
            throw json::JsonTypeError("likes_count: expected a number");
        state.count = truncatedNumber(*count).value_or(0);
    }
    const boost::json::value *liked = body.if_contains("liked");
    // Read more leniently than the count: a missing or non-boolean value means not liked. The type
    // is tested before get_bool, which requires a boolean.
    state.liked = liked && liked->is_bool() && liked->get_bool();
    co_return state;
}

} // namespace kelza
