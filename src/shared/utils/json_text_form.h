#pragma once

#include <QString>

#include <boost/json/object.hpp>
#include <boost/json/string_view.hpp>
#include <boost/json/value.hpp>

namespace kelza {

// The text form of any JSON value, as the hand-written answer readers show a value of
// an unexpected type: a text as it is, an integer in decimal, a real in its shortest text
// keeping ".0", a boolean as "true" or "false", a list or an object as its JSON text; ""
// for null.
QString jsonTextForm(const boost::json::value &value);

// The same for the value under `key`; "" when the key is missing.
QString jsonTextForm(const boost::json::object &object, boost::json::string_view key);

} // namespace kelza
