#pragma once

#include "server_context.h"

#include <QString>

namespace kelza::devserver::demo_messages {

// How many private threads and groups the demo manager has, enough for both lists to scroll.
inline constexpr qsizetype managerThreadCount = 15;
inline constexpr qsizetype managerGroupCount = 15;

// Completes the demo groups so that every state shows: a group of more than five members
// with a banned one, one the demo manager administers without owning it, a public group
// he is not in, groups with and without photo, description and type (pictures go under
// mediaRoot when it is set). Then adds the private messages of the demo administrator and
// manager with several users over the last days (read and unread, one over 140
// characters, one written like HTML) and more threads and groups of the demo manager, up to
// the counts above (users after his partners in the directory's order keep no thread with
// him), and the messages of the groups (runs by one author,
// yesterday and today) with what each member has read of them. Needs the demo users and
// conversations.
void addMessageStates(ServerContext &context, const QString &mediaRoot);

} // namespace kelza::devserver::demo_messages
