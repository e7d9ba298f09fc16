#pragma once

#include <QString>

#include <optional>

namespace kelza {

// The character a named character reference of HTML stands for ("eacute" gives "é"; names are
// case-sensitive); none for a name HTML does not define.
std::optional<char32_t> namedCharacter(const QString &name);

} // namespace kelza
