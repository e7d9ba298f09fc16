#pragma once

#include "shared/models/person_ref.h"

namespace kelza {

// A person inside the messaging records (a message's sender or receiver, a thread's other
// user, a group's owner or a message's author); also a result of the messaging user
// search and the person a private chat is opened with.
using MessageParticipant = PersonRef;

} // namespace kelza
