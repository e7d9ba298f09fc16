#pragma once

#include <QString>

namespace kelza {

// A loggable description of the exception being handled; call it only inside
// a catch block. It names the exception's class and never includes the text
// of an exception, which could carry user data or secrets, except for the
// JSON errors whose texts name only keys and types.
QString describeCurrentException();

} // namespace kelza
