#pragma once

#include "features/competitions/data/models/competition_overview.h"
#include "shared/widgets/kept_part.h"

#include <QWidget>

#include <functional>

namespace kelza {

namespace ui {
class Button;
}
namespace media {
class NetworkImageLoader;
}

// The "Équipes" tab of the competition page: "Inscrire mon équipe" for a signed-in viewer,
// "Ajouter une équipe" for the organiser, and the standings, in the server's order, whose
// rows open the team's players' selection. The standings are made again only when they
// change.
class CompetitionTeamsTab : public QWidget
{
    Q_OBJECT

public:
    struct Actions
    {
        // The signed-in viewer registers a team; the organiser links one.
        std::function<void()> registerTeam;
        std::function<void()> addTeam;
        std::function<void(qint64 teamId)> openSelection;
    };

    CompetitionTeamsTab(media::NetworkImageLoader *loader, Actions actions, QWidget *parent = nullptr);

    void setOverview(const CompetitionOverview &overview, bool signedIn, bool owner);

private:
    ui::Button *m_register;
    ui::Button *m_add;
    KeptPart<QList<StandingRow>> m_standings;
};

} // namespace kelza
