#pragma once

#include "features/matches/data/models/match_game.h"

#include <QWidget>

#include <optional>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

// One team of a proposed match on one line: its logo (or initials) and its name, an empty
// name when the side has no team.
class PropositionSide : public QWidget
{
    Q_OBJECT

public:
    PropositionSide(media::NetworkImageLoader *loader, const std::optional<MatchTeamRef> &team,
                    QWidget *parent = nullptr);
};

} // namespace kelza
