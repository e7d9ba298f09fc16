#pragma once

#include "features/matches/data/models/match_overview.h"

#include <QWidget>

#include <functional>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

// The events tab of the match page: every event of the overview in the server's order, valid
// and cancelled (struck through on a red tint), with its player, its team and its time; with
// `canEdit`, a button on each that cancels a valid event ("Annuler") or validates another
// ("Valider") through `onSetEvent`. Without events, the empty panel "Aucun évènement".
class MatchEventsTab : public QWidget
{
    Q_OBJECT

public:
    using SetEvent = std::function<void(const GameEvent &event, bool valid)>;

    MatchEventsTab(media::NetworkImageLoader *loader, const MatchOverview &overview, bool canEdit, SetEvent onSetEvent,
                   QWidget *parent = nullptr);
};

} // namespace kelza
