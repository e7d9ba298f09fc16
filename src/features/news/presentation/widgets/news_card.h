#pragma once

#include "features/news/data/models/news.h"
#include "shared/widgets/surface_card.h"

#include <QUrl>

#include <optional>

namespace kelza {

class AppCover;
class NewsLikeButton;
class ProviderContainer;

namespace media {
class NetworkImageLoader;
}

// A post in the feed: its author and age, its cover (the body's first picture, fetched only
// from the media host), its excerpt and its counters. The whole card, and its comments
// counter, open the post. Its like button asks the server and shows what went wrong; the
// card itself changes only when the cached post does (it is then built again).
class NewsCard : public SurfaceCard
{
    Q_OBJECT

public:
    static constexpr int coverHeight = 200; // kit: allow the height of a post's cover

    NewsCard(ProviderContainer &container, media::NetworkImageLoader *loader, const News &post,
             QWidget *parent = nullptr);

    qint64 postId() const { return m_postId; }
    NewsLikeButton *likeButton() const { return m_like; }
    // The cover, when the body holds a picture; the address it is fetched from, when that
    // picture lies on the media host (drawn without it otherwise).
    AppCover *cover() const { return m_cover; }
    const std::optional<QUrl> &coverAddress() const { return m_coverAddress; }

private:
    NewsCard(ProviderContainer &container, media::NetworkImageLoader *loader, const News &post, QWidget *content,
             QWidget *parent);
    void like();

    ProviderContainer &m_container;
    qint64 m_postId;
    NewsLikeButton *m_like = nullptr;
    AppCover *m_cover = nullptr;
    std::optional<QUrl> m_coverAddress;
};

} // namespace kelza
