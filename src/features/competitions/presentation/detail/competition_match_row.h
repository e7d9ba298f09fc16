#pragma once

#include "features/matches/data/models/match_game.h"
#include "platform/ui/pressable_row.h"

#include <functional>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

// One match of the competition's "Matchs" tab: "n° id", its date and time and its status;
// the two teams about the score box ("VS" while to come); "Modifier" while it is to come
// when `edit` is given, and "Infos". The row and "Infos" open the match.
class CompetitionMatchRow : public ui::PressableRow
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void()> open;
        // Offered only while the match is to come; not offered when unset.
        std::function<void()> edit;
    };

    CompetitionMatchRow(media::NetworkImageLoader *loader, const MatchGame &match, Actions actions,
                        QWidget *parent = nullptr);
};

} // namespace kelza
