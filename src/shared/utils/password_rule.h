#pragma once

class QRegularExpression;

namespace kelza {

// The new-password rule: at least 8 characters and no line break, with an upper-case
// letter A-Z, a digit and one of ! @ # $ % ^ & * ( ) _ + ~ ` | { } [ ] : ; ' < > ? , . /
const QRegularExpression &legacyPasswordRule();

} // namespace kelza
