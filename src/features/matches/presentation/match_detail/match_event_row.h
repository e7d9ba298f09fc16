#pragma once

#include "features/matches/data/models/match_game.h"

#include <QWidget>

#include <functional>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

// One event of the events tab: its icon tile, its label (struck through unless valid), its
// player and (unless `withTeam` is off) its team, its time and, with `onSetEvent`, the button
// that changes its validity. A cancelled event's row has a red tint.
class MatchEventRow : public QWidget
{
    Q_OBJECT

public:
    MatchEventRow(media::NetworkImageLoader *loader, const MatchGame &match, const GameEvent &event,
                  std::function<void(bool valid)> onSetEvent, bool withTeam = true, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_valid;
};

} // namespace kelza
