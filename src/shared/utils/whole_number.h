#pragma once

#include <QtGlobal>

#include <boost/json/object.hpp>
#include <boost/json/string_view.hpp>
#include <boost/json/value.hpp>

#include <optional>

namespace kelza {

// A JSON number truncated toward zero (2.9 gives 2, -2.9 gives -2); none for a value that
// is not a number, and for a number that is not finite or does not fit in 64 bits (1e400
// parses as an infinity; converting such a real to an integer would be undefined).
std::optional<qint64> truncatedNumber(const boost::json::value &value);

// A whole number read leniently, as the match and photo answers give them: a number
// truncated toward zero (0 when it is not finite or does not fit); a text read as a
// decimal integer ("12" gives 12, "12.5" and "abc" give 0); 0 for anything else and for a
// missing value.
qint64 wholeNumberOf(const boost::json::value *value);

// The same for the value under `key`.
qint64 wholeNumberOf(const boost::json::object &json, boost::json::string_view key);

} // namespace kelza
