#pragma once

#include "platform/providers/providers.h"
#include "shared/models/media_item.h"

#include <QList>

#include <functional>

class QWidget;

namespace kelza {

// What the match page needs of the photos feature, which itself reads the matches feature:
// the application gives it (app/feature_links.h), so that the matches feature knows nothing
// of the feature above it.
struct MatchGalleryLink
{
    // The gallery of a match's photos: with `canUpload` its button opens the upload page and
    // `onChanged` runs once that page is closed.
    std::function<QWidget *(ProviderContainer &container, qint64 matchId, QList<MediaItem> items, bool canUpload,
                            std::function<void()> onChanged)>
        make;
    // The page's photos replace those the gallery shows.
    std::function<void(QWidget *gallery, QList<MediaItem> items)> setItems;
};

// Given by the application before the first read; reading it ungiven is a wiring fault
// (std::logic_error).
extern const Provider<MatchGalleryLink> matchGalleryLinkProvider;

} // namespace kelza
