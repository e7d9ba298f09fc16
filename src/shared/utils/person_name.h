#pragma once

#include <QString>

#include <optional>

namespace kelza {

// The two parts joined by one blank, a part that is absent or empty left out; "" when
// both are.
QString joinNames(const std::optional<QString> &first, const std::optional<QString> &second);

} // namespace kelza
