#pragma once

#include "features/competitions/data/models/competition_overview.h"
#include "platform/screen/page.h"

#include <memory>

namespace kelza {

namespace media {
class NetworkImageLoader;
}
namespace ui {
template<typename Row>
class RecordList;
}

// "Classements": the standings of every competition, in the server's order, each under a
// header that opens its competition; a team's row opens its players' selection. Only the
// refresh (F5, the button, the error panel's retry) fetches the standings again.
class RankingsScreen : public ui::Page
{
    Q_OBJECT

public:
    explicit RankingsScreen(ProviderContainer &container, QWidget *parent = nullptr);

    ui::RecordList<CompetitionStandings> *list() const { return m_list; }

private:
    QWidget *competitionCard(const CompetitionStandings &standings);

    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    ui::RecordList<CompetitionStandings> *m_list;
};

} // namespace kelza
