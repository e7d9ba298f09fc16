#pragma once

#include "features/competitions/data/models/competition_overview.h"

#include <QUrl>

#include <functional>

class QWidget;

namespace kelza::selection_manager_card {

// What the card shows of `info`, the rest left empty.
TeamSelectionInfo shownOf(const TeamSelectionInfo &info);

// The "Responsable" card of a team's selection: the manager's name, and the telephone and
// e-mail as links that hand their "tel:" and "mailto:" addresses to `open`, or "—" when the
// server sends none.
QWidget *create(const TeamSelectionInfo &info, std::function<void(const QUrl &)> open);

} // namespace kelza::selection_manager_card
