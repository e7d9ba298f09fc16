#pragma once

#include "server_context.h"

namespace kelza::devserver::demo_admin {

// Adds what the administration tables need to show every state: accounts enough for five
// pages of users (every status, blocked ones, a second administrator of status 1, some
// without e-mail, birth date, gender or membership), two more teams, six more venues and
// seven more competitions (codes outside their tables, rows without owner, place, photo,
// description or season). Needs the demo users and teams to be there.
void addAdminStates(ServerContext &context);

} // namespace kelza::devserver::demo_admin
