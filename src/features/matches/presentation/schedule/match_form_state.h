#pragma once

#include "features/matches/data/match_extras_repository.h"
#include "features/matches/data/models/match_game.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include <array>
#include <optional>

namespace kelza {

// One of the seven officials of a match: the selector's label, the post whose holders it
// offers, and where the match and the draft keep the official's id.
struct OfficialSlot
{
    QString label;
    QString post;
    std::optional<qint64> MatchGame::*stored;
    qint64 MatchDraft::*sent;
};

// Main referee, both assistants, both commentators, timekeeper, public announcer.
const std::array<OfficialSlot, 7> &officialSlots();

// What the match form holds: set once when the page is made, changed by the selectors and
// the pickers.
struct MatchFormState
{
    std::optional<qint64> home;
    std::optional<qint64> away;
    // 0: no competition.
    qint64 competitionId = 0;
    std::optional<QString> categorie;
    std::optional<QString> genre;
    std::optional<qint64> venue;
    // In the order of officialSlots(); 0 unassigned.
    std::array<qint64, 7> officials{};
    std::optional<QDate> date;
    std::optional<QTime> time;

    // The state of a new page: friendly mode has no competition; otherwise the edited match's,
    // else `competitionId`, else none. An edited match gives its teams, date, time (hour and
    // minute of "HH:MM[:SS]"), category and gender when they are among the offered ones,
    // venue and officials.
    static MatchFormState initial(const std::optional<MatchGame> &match, std::optional<qint64> competitionId,
                                  bool friendly);

    // Whether the teams, the date and the time are there to be sent.
    bool isComplete() const;
    // What a save sends (complete states only): `matchId` none creates the match.
    MatchDraft draft(std::optional<qint64> matchId) const;

    // A new "Type de match": the teams and the venue go, the officials stay.
    void setCompetition(qint64 id);

    bool operator==(const MatchFormState &) const = default;
};

} // namespace kelza
