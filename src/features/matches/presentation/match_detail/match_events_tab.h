#pragma once

#include "features/matches/data/models/match_overview.h"

#include <QHash>
#include <QWidget>

#include <functional>

namespace kelza {

namespace media {
class NetworkImageLoader;
}
namespace ui {
class AsyncView;
class CardView;
} // namespace ui

// The events tab of the match page: every event of the overview in the server's order (an id
// given twice shows once, at its first place), valid and cancelled (struck through on a red
// tint), with its player, its team and its time; with `canEdit`, a button on each that cancels a
// valid event ("Annuler") or validates another ("Valider") through `onSetEvent`. Without
// events, the empty panel "Aucun évènement". Only the rows near the screen are built.
class MatchEventsTab : public QWidget
{
    Q_OBJECT

public:
    using SetEvent = std::function<void(const GameEvent &event, bool valid)>;

    MatchEventsTab(media::NetworkImageLoader *loader, const MatchOverview &overview, bool canEdit, SetEvent onSetEvent,
                   QWidget *parent = nullptr);

    // A row is kept while its event stays as it was: a new event adds its row, a changed one has
    // its row built again, a removed one loses it. Every row is built again when the clubs of the
    // match or `canEdit` change. The keyboard focus in a row built again goes to its new button.
    void setOverview(const MatchOverview &overview, bool canEdit);

private:
    QWidget *row(qint64 id) const;
    // The rows built, in the order of the events among the children (as they are listed) and for
    // the keyboard: a row built again would come last.
    void keepOrder();

    media::NetworkImageLoader *m_loader;
    SetEvent m_onSetEvent;
    ui::AsyncView *m_view;
    ui::CardView *m_rows;
    // The events shown, by id.
    QHash<qint64, GameEvent> m_events;
    // What the rows read of the match: its clubs.
    MatchGame m_sides;
    bool m_canEdit = false;
};

} // namespace kelza
