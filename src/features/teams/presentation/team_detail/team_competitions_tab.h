#pragma once

#include "features/teams/data/models/team.h"
#include "features/teams/presentation/team_detail/team_page_support.h"

#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace kelza {

class ProviderContainer;

namespace media {
class NetworkImageLoader;
}

// "Compétitions": a card per competition the team is registered in, each opening the
// competition; an empty panel without any.
class TeamCompetitionsTab : public QWidget
{
    Q_OBJECT

public:
    TeamCompetitionsTab(ProviderContainer &container, Team team, LocationOpener open = {}, QWidget *parent = nullptr);

    void setTeam(const Team &team);

private:
    void render();

    Team m_team;
    LocationOpener m_open;
    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    QVBoxLayout *m_content;
};

} // namespace kelza
