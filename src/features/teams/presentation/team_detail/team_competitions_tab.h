#pragma once

#include "features/teams/data/models/team.h"
#include "features/teams/presentation/team_detail/team_page_support.h"
#include "platform/screen/page.h"

#include <memory>

namespace kelza {

class ProviderContainer;

namespace media {
class NetworkImageLoader;
}

namespace ui {
template<typename Row>
class RecordList;
}

// "Compétitions": a card per competition the team is registered in, each opening the
// competition; an empty panel without any.
class TeamCompetitionsTab : public ui::Page
{
    Q_OBJECT

public:
    TeamCompetitionsTab(ProviderContainer &container, Team team, LocationOpener open = {}, QWidget *parent = nullptr);

    void setTeam(const Team &team);

private:
    QWidget *competitionCard(const TeamCompetition &competition);

    LocationOpener m_open;
    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    ui::RecordList<TeamCompetition> *m_list;
};

} // namespace kelza
