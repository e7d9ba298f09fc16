#pragma once

#include "server_context.h"

namespace kelza::devserver::demo_messages {

// Adds the private messages of the demo administrator and manager with several users over
// the last days (read and unread, one over 140 characters, one written like HTML), and
// the messages of the demo group conversations (runs by one author, yesterday and today)
// with what each member has read of them. Needs the demo users and conversations.
void addMessageStates(ServerContext &context);

} // namespace kelza::devserver::demo_messages
