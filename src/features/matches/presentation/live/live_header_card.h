#pragma once

#include "features/matches/data/models/match_game.h"

#include <QWidget>

#include <optional>

class QBoxLayout;

namespace kelza {

class LiveClockPill;

namespace media {
class NetworkImageLoader;
}
namespace ui {
class Label;
}

// The head of the live console: the match status and the clock over both sides (logo and
// name; "?" as initials without a club) either side of the score in goals. Shown again for a
// new state of the match, it changes only what differs: the score in place, the status badge
// and a side when theirs changed.
class LiveHeaderCard : public QWidget
{
    Q_OBJECT

public:
    LiveHeaderCard(media::NetworkImageLoader *loader, const MatchGame &match, QWidget *parent = nullptr);

    void showMatch(const MatchGame &match);
    LiveClockPill *clock() const { return m_clock; }

private:
    struct Shown
    {
        qint64 statut = -1;
        std::optional<MatchTeamRef> home;
        std::optional<MatchTeamRef> away;
        bool operator==(const Shown &) const = default;
    };

    media::NetworkImageLoader *m_loader;
    LiveClockPill *m_clock;
    QBoxLayout *m_status;
    QBoxLayout *m_sides;
    QWidget *m_badge = nullptr;
    QWidget *m_home = nullptr;
    QWidget *m_away = nullptr;
    ui::Label *m_score;
    std::optional<Shown> m_shown;
};

} // namespace kelza
