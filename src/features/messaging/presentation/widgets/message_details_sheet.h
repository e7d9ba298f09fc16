#pragma once

#include "features/messaging/data/models/message.h"

class QWidget;

namespace kelza {

// What the details sheet of a private message shows: "Détails du message", then who sent it,
// to whom, when, and whether the receiver read it.
QWidget *messageDetailsSheet(const Message &message);

} // namespace kelza
