#pragma once

#include "client_session.h"

#include "features/matches/application/matches_providers.h"
#include "features/media/presentation/match_media_gallery.h"
#include "features/media/presentation/media_photo_card.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"
#include "platform/ui/card_view.h"
#include "platform/ui/record_list.h"

#include <QJsonObject>

#include <algorithm>

namespace kelza::e2e {

// A page showing a match's photos as the match detail does: the gallery takes the
// overview's photos each time the overview is shown, and a closed upload page reloads it.
class PhotosPage : public ui::Page
{
public:
    PhotosPage(ProviderContainer &container, qint64 matchId)
        : ui::Page(container)
        , gallery(new MatchMediaGallery(container, matchId, {}, true, [this, matchId] {
            ++reloads;
            this->container().invalidate(matchOverviewProvider(matchId));
        }))
    {
        addSection(gallery);
        m_overview = container.listen(this, matchOverviewProvider(matchId),
                                      [this](const AsyncValue<MatchOverview> &overview) { showOverview(overview); });
        showOverview(m_overview.read());
    }

    MatchMediaGallery *gallery;
    int reloads = 0;

private:
    void showOverview(const AsyncValue<MatchOverview> &overview)
    {
        if (overview.hasValue())
            gallery->setItems(overview.value().media);
    }

    ProviderSubscription<AsyncValue<MatchOverview>> m_overview;
};

// The match of the demo that has photos.
inline qint64 matchWithPhotos(ClientSession &session)
{
    const QList<QJsonObject> photos = session.server().store().all(QStringLiteral("media"));
    return photos.isEmpty() ? 0 : photos.first().value(QStringLiteral("id_entre")).toInteger();
}

inline QList<MediaPhotoCard *> cardsOf(const MatchMediaGallery *gallery)
{
    QList<MediaPhotoCard *> cards;
    const ui::CardView *view = gallery->list()->cards();
    for (const ui::CardView::Key key : view->keys())
        cards.append(qobject_cast<MediaPhotoCard *>(view->cardOf(key)));
    return cards;
}

inline bool allBuilt(const QList<MediaPhotoCard *> &cards, qsizetype count)
{
    return cards.size() == count && std::all_of(cards.cbegin(), cards.cend(), [](auto *card) { return card; });
}

} // namespace kelza::e2e
