#pragma once

#include "features/competitions/data/models/competition_overview.h"

#include <QString>

class QWidget;

namespace kelza {

namespace media {
class NetworkImageLoader;
}

namespace selection_hero {

// "Adresse : " followed by the team's place when the server sends one (even an empty one),
// otherwise the competition's name.
QString subtitle(const TeamSelectionInfo &info);

// What the header shows of `info`, the rest left empty: two selections with the same header
// give equal values.
TeamSelectionInfo shownOf(const TeamSelectionInfo &info);

// The header of a team's selection on the brand gradient: the team's logo and name, the
// subtitle, the competition's badge and whether the selection is open ("Sélection ouverte")
// or closed ("Sélection fermée").
QWidget *create(media::NetworkImageLoader *loader, const TeamSelectionInfo &info);

} // namespace selection_hero

} // namespace kelza
