#pragma once

#include "features/matches/data/models/match_overview.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

namespace live_console {

// Who may be named for an event of `teamId`: that side's convoked players, or its whole
// selection when nobody is convoked.
QList<SelectedPlayer> candidatesFor(const MatchOverview &overview, qint64 teamId);

} // namespace live_console

// The list the player of an event is chosen from: the event's icon and full type followed by
// " — choisir le joueur", then one row per candidate (name, picture, post), or "Aucun joueur
// dans cette équipe.".
class LivePlayerSheet : public QWidget
{
    Q_OBJECT

public:
    LivePlayerSheet(media::NetworkImageLoader *loader, const QString &type, const QList<SelectedPlayer> &candidates,
                    QWidget *parent = nullptr);

    // Opens the sheet over the window of `context`; `onChosen` runs with the player tapped,
    // while `context` lives. Closing the sheet otherwise runs nothing.
    static void choose(QWidget *context, media::NetworkImageLoader *loader, const QString &type,
                       const QList<SelectedPlayer> &candidates, std::function<void(const SelectedPlayer &)> onChosen);

Q_SIGNALS:
    void chosen(int index);
};

} // namespace kelza
