/*
 * Fills in, above the features, the hooks through which one feature uses the widgets and data of
 * another. Each override hands the container a small bundle of pointers or functions, so that the
 * calling feature handles the result as a QWidget or a ui::Page without including the concrete
 * class. The match competitions have a function of their own, called last.
 */
#include "app/feature_links.h"

#include "app/match_competition_choices.h"
#include "features/home/presentation/more_menu_screen.h"
#include "features/matches/application/match_gallery_link.h"
#include "features/media/presentation/match_media_gallery.h"
#include "features/players/application/players_providers.h"
#include "features/players/presentation/player_profile_body.h"
#include "features/profile_settings/application/profile_links.h"
#include "features/teams/application/team_people.h"
#include "platform/providers/provider_container.h"

namespace kelza {

void provideFeatureLinks(ProviderContainer &container)
{
    container.overrideWith(teamPeopleProvider, [](Ref &) { return TeamPeople{&usersPageProvider, recordPerformance}; });
    container.overrideWith(matchGalleryLinkProvider, [](Ref &) {
        return MatchGalleryLink{[](ProviderContainer &container, qint64 matchId, QList<MediaItem> items, bool canUpload,
                                   std::function<void()> onChanged) -> QWidget * {
                                    // No parent is given here, so the caller has to put the
                                    // gallery in a widget tree or delete it.
                                    return new MatchMediaGallery(container, matchId, std::move(items), canUpload,
                                                                 std::move(onChanged));
                                },
                                [](QWidget *gallery, QList<MediaItem> items) {
                                    // The gallery comes back as a plain QWidget, so its real type
                                    // is asked for again; null or a widget of another class makes
                                    // the call do nothing.
                                    if (auto *shown = qobject_cast<MatchMediaGallery *>(gallery))
                                        shown->setItems(std::move(items));
                                }};
    });
    container.overrideWith(profileLinksProvider, [](Ref &) {
        return ProfileLinks{[](ProviderContainer &container, qint64 userId, const QList<QWidget *> &extraCards,
                               const QList<QWidget *> &heroActions) -> ui::Page * {
                                return new PlayerProfileBody(container, userId, extraCards, heroActions);
                            },
                            [](ProviderContainer &container) -> QWidget * { return new MoreMenuScreen(container); }};
    });
    provideMatchCompetitionChoices(container);
}

} // namespace kelza
