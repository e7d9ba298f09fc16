#pragma once

#include "platform/ui/snack_bar.h"

namespace kelza::match_widgets {

// The snack bar of the match, competition and field screens: hides the bar shown in the
// window of `context`, then shows `message` alone, without an action, for the kit's usual
// time. A confirmation has the theme's bar colour; an error (`error` true, a Failure's
// message) the theme's error background, the danger red 0xE53E4D.
using ui::showSnack;

} // namespace kelza::match_widgets
