#pragma once

#include <QtGlobal>

#include <boost/json/value.hpp>

#include <optional>

namespace kelza {

// A JSON number truncated toward zero (2.9 gives 2, -2.9 gives -2); none for a value that
// is not a number, and for a number that is not finite or does not fit in 64 bits (1e400
// parses as an infinity; converting such a real to an integer would be undefined).
std::optional<qint64> truncatedNumber(const boost::json::value &value);

} // namespace kelza
