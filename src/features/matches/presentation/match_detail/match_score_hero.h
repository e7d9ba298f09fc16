#pragma once

#include "features/matches/data/models/match_game.h"

#include <QWidget>

#include <functional>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

// The header of the match page on the brand gradient: the competition (or "Match amical")
// and the status; both clubs either side of the score ("VS" while the match is to come) with
// the date and time under it; the field when it has a name. Pressing a club's logo runs
// `openTeam` with its id; a side without a club does nothing.
class MatchScoreHero : public QWidget
{
    Q_OBJECT

public:
    MatchScoreHero(media::NetworkImageLoader *loader, const MatchGame &match, std::function<void(qint64)> openTeam,
                   QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kelza
