#pragma once

#include "features/matches/data/models/match_game.h"
#include "shared/widgets/kept_part.h"

#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;

namespace kelza {

namespace media {
class NetworkImageLoader;
}
namespace ui {
class Label;
}

// The header of the match page on the brand gradient: the competition (or "Match amical")
// and the status; both clubs either side of the score ("VS" while the match is to come) with
// the date and time under it; the field when it has a name. Pressing a club's logo runs
// `openTeam` with its id; a side without a club does nothing. A new match changes the texts in
// place and builds again only the badges and the sides that show something else.
class MatchScoreHero : public QWidget
{
    Q_OBJECT

public:
    MatchScoreHero(media::NetworkImageLoader *loader, const MatchGame &match, std::function<void(qint64)> openTeam,
                   QWidget *parent = nullptr);

    void setMatch(const MatchGame &match);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    media::NetworkImageLoader *m_loader;
    std::function<void(qint64)> m_openTeam;
    QHBoxLayout *m_top;
    QHBoxLayout *m_teams;
    ui::Label *m_score;
    ui::Label *m_date;
    ui::Label *m_time;
    ui::Label *m_field;
    QWidget *m_fieldLine;
    KeptPart<std::optional<QString>> m_competition;
    KeptPart<qint64> m_status;
    KeptPart<std::optional<MatchTeamRef>> m_home;
    KeptPart<std::optional<MatchTeamRef>> m_away;
};

} // namespace kelza
