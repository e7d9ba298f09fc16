#pragma once

#include "server_context.h"

#include <QString>

namespace kelza::devserver::demo_messages {

// Completes the demo groups so that every state shows: a group of more than five members
// with a banned one, one the demo manager administers without owning it, a public group
// he is not in, groups with and without photo, description and type (pictures go under
// mediaRoot when it is set). Then adds the private messages of the demo administrator and
// manager with several users over the last days (read and unread, one over 140
// characters, one written like HTML), and the messages of the groups (runs by one author,
// yesterday and today) with what each member has read of them. Needs the demo users and
// conversations.
void addMessageStates(ServerContext &context, const QString &mediaRoot);

} // namespace kelza::devserver::demo_messages
