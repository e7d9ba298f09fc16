#pragma once

#include "features/news/data/models/news.h"
#include "shared/widgets/surface_card.h"

namespace kelza {

namespace media {
class NetworkImageLoader;
}

// A comment of a post: its author's picture and names in green (or "Utilisateur #" and the
// author's id beside a "?" when the comment comes without its author), its age, and its text
// as plain text.
class NewsCommentCard : public SurfaceCard
{
    Q_OBJECT

public:
    NewsCommentCard(media::NetworkImageLoader *loader, const NewsComment &comment, QWidget *parent = nullptr);

private:
    NewsCommentCard(media::NetworkImageLoader *loader, const NewsComment &comment, QWidget *content, QWidget *parent);
};

} // namespace kelza
