#pragma once

#include <QString>

#include <boost/json/object.hpp>
#include <boost/json/string_view.hpp>
#include <boost/json/value.hpp>

#include <optional>

// The lenient reading of a member that may hold any kind of value but is kept as text.
// Never throws.
namespace kelza::json {

// The text a value reads as: a string as it is, a real in its shortest decimal form of
// six significant digits (2.0 gives "2", 1.5 gives "1.5"), any other value as its JSON
// text (1 gives "1", true gives "true", a list or an object its compact JSON).
QString lenientText(const boost::json::value &value);

// The text form of the member; none when it is missing or null.
std::optional<QString> readLenientText(const boost::json::object &object, boost::json::string_view key);

} // namespace kelza::json
