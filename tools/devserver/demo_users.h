#pragma once

#include "server_context.h"

#include <QString>

namespace kelza::devserver::demo_users {

// Adds the people of the users directory beyond the clubs' players: supporters without
// any membership, staff in the teams, young players of other categories; some with a
// picture, some without e-mail or birth date. Needs the demo teams to be there.
void addDirectoryUsers(ServerContext &context, const QString &mediaRoot);

} // namespace kelza::devserver::demo_users
