#pragma once

#include "features/matches/data/models/match_overview.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

// "Derniers évènements": the last twelve events of the overview, newest first, valid and
// cancelled alike (struck through on a light red row). A team's event offers "Annuler" while
// valid and "Valider" once cancelled, which call `onSetEvent` with the event and its new
// validity; the match's own events offer nothing. "Aucun évènement pour le moment." without
// events.
class LiveRecentEvents : public QWidget
{
    Q_OBJECT

public:
    static constexpr int shownEvents = 12;

    LiveRecentEvents(media::NetworkImageLoader *loader, const MatchOverview &overview,
                     std::function<void(const GameEvent &event, bool valid)> onSetEvent, QWidget *parent = nullptr);

    // The validity buttons, off while an action runs.
    void setButtonsEnabled(bool enabled);

private:
    QWidget *m_card;
};

} // namespace kelza
