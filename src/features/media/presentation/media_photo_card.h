#pragma once

#include "shared/models/media_item.h"
#include "shared/widgets/surface_card.h"

#include <QString>

#include <functional>

class QLabel;

namespace kelza {

namespace media {
class NetworkImageLoader;
}

namespace ui {
class Button;
}

// One photo of a match gallery: the picture across the top; its author (avatar and name)
// and its `age` on one line; the event it shows as a badge; the comment; the heart and the
// like count. Every text from the server is shown as plain text. Pressing the heart runs
// `onLike`; the card itself changes nothing.
class MediaPhotoCard : public SurfaceCard
{
    Q_OBJECT

public:
    MediaPhotoCard(const MediaItem &photo, media::NetworkImageLoader *loader, const QString &age,
                   std::function<void()> onLike, QWidget *parent = nullptr);

    ui::Button *heart() const { return m_heart; }
    QLabel *likes() const { return m_likes; }

private:
    MediaPhotoCard(const MediaItem &photo, media::NetworkImageLoader *loader, const QString &age,
                   std::function<void()> onLike, QWidget *content, QWidget *parent);

    ui::Button *m_heart = nullptr;
    QLabel *m_likes = nullptr;
};

// "0 like", "1 like", "2 likes": the "s" only above 1.
QString likesText(qint64 count);

} // namespace kelza
