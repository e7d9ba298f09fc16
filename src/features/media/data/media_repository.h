#pragma once

#include "shared/models/media_item.h"

#include <QString>
#include <QtGlobal>

#include <QCoro/QCoroTask>

#include <optional>

namespace kelza {

class ApiClient;

// What the server answers to a like: the photo's like count and whether the user now
// likes it.
struct LikeState
{
    qint64 count = 0;
    bool liked = false;

    bool operator==(const LikeState &) const = default;
};

// Publishing match photos and liking them. A transport error reaches the caller as a
// Failure; any other error passes unchanged.
class MediaRepository
{
public:
    // The client must outlive the repository.
    explicit MediaRepository(ApiClient &api);

    // Publishes the picture file as a photo of the match, tied to the event when one is
    // given, with the comment when it is not empty; gives the photo as the server stored
    // it. A photo the reader refuses throws json::JsonTypeError.
    QCoro::Task<MediaItem> upload(QString comment, qint64 matchId, std::optional<qint64> eventId, QString filePath);
    // Likes the photo, or takes the like back: the server decides which. A count that is
    // not finite or does not fit an integer reads as 0; a count that is no number throws
    // json::JsonTypeError.
    QCoro::Task<LikeState> toggleLike(qint64 mediaId);

private:
    ApiClient &m_api;
};

} // namespace kelza
