#pragma once

#include "features/matches/data/models/match_game.h"

#include <QWidget>

namespace kelza {

class LiveClockPill;

namespace media {
class NetworkImageLoader;
}

// The head of the live console: the match status and the clock over both sides (logo and
// name; "?" as initials without a club) either side of the score in goals.
class LiveHeaderCard : public QWidget
{
    Q_OBJECT

public:
    LiveHeaderCard(media::NetworkImageLoader *loader, const MatchGame &match, QWidget *parent = nullptr);

    LiveClockPill *clock() const { return m_clock; }

private:
    LiveClockPill *m_clock;
};

} // namespace kelza
