#pragma once

#include "server_context.h"

#include <QString>

namespace kelza::devserver::demo_matches {

// Adds what the match screens show beyond the demo schedule, built on the demo matches,
// teams and users and drawing nothing at random:
// - the officials (posts "Arbitre", "Commentateur", "Chronométreur", "Annonceur Public");
// - two friendly matches of the demo manager in progress, one with its clock running
//   (play resumed after a pause), one paused, each with a cancelled event;
// - cancelled events in a finished match and in the competition match in progress;
// - selections with convoked players on the home side only;
// - photos with and without event, comment and author, liked by several users;
// - proposals received and sent by the demo manager in each status (pending, accepted,
//   refused), besides the demo proposal without match.
void addMatchStates(ServerContext &context, const QString &mediaRoot);

} // namespace kelza::devserver::demo_matches
