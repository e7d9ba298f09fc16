#pragma once

#include "features/competitions/data/models/competition_overview.h"

#include <QWidget>

#include <functional>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

// The "Équipes" tab of the competition page: "Inscrire mon équipe" for a signed-in viewer,
// "Ajouter une équipe" for the organiser, and the standings, in the server's order, whose
// rows open the team's players' selection.
class CompetitionTeamsTab : public QWidget
{
    Q_OBJECT

public:
    struct Actions
    {
        // Shown when set: the signed-in viewer registers a team; the organiser links one.
        std::function<void()> registerTeam;
        std::function<void()> addTeam;
        std::function<void(qint64 teamId)> openSelection;
    };

    CompetitionTeamsTab(media::NetworkImageLoader *loader, const CompetitionOverview &overview, Actions actions,
                        QWidget *parent = nullptr);
};

} // namespace kelza
