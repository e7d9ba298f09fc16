#include "app/feature_links.h"

#include "app/match_competition_choices.h"
#include "features/matches/application/match_gallery_link.h"
#include "features/media/presentation/match_media_gallery.h"
#include "features/players/application/players_providers.h"
#include "features/teams/application/team_people.h"
#include "platform/providers/provider_container.h"

namespace kelza {

void provideFeatureLinks(ProviderContainer &container)
{
    container.overrideWith(teamPeopleProvider, [](Ref &) { return TeamPeople{&usersPageProvider, recordPerformance}; });
    container.overrideWith(matchGalleryLinkProvider, [](Ref &) {
        return MatchGalleryLink{[](ProviderContainer &container, qint64 matchId, QList<MediaItem> items, bool canUpload,
                                   std::function<void()> onChanged) -> QWidget * {
                                    return new MatchMediaGallery(container, matchId, std::move(items), canUpload,
                                                                 std::move(onChanged));
                                },
                                [](QWidget *gallery, QList<MediaItem> items) {
                                    if (auto *shown = qobject_cast<MatchMediaGallery *>(gallery))
                                        shown->setItems(std::move(items));
                                }};
    });
    provideMatchCompetitionChoices(container);
}

} // namespace kelza
