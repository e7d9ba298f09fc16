#pragma once

#include "features/matches/data/models/match_game.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// How the matches tab of the competition page groups and narrows the matches.
namespace kelza::competition_match_days {

// The text of the match's date_debut before the first "T" (the whole text without one, ""
// without a date).
QString datePart(const MatchGame &match);

// The match days: each non-empty date part once, in ascending text order, labelled
// "JOURNEE i (6 janv. 2025)" from 1.
QList<std::pair<QString, QString>> dayEntries(const QList<MatchGame> &matches);

// The statuses offered by the tab's status filter, in order.
QList<std::pair<qint64, QString>> statusEntries();

// Whether the match is on `day` (when given) and has `status` (when given).
bool passes(const MatchGame &match, const std::optional<QString> &day, const std::optional<qint64> &status);

} // namespace kelza::competition_match_days
