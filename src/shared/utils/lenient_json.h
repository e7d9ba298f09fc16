#pragma once

#include <QString>
#include <QtGlobal>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/string_view.hpp>
#include <boost/json/value.hpp>

#include <optional>

// Lenient readers for the loosely typed people, team and plan records: numbers may
// arrive as text, integers as reals, texts as numbers. They never throw; a value that
// cannot be read gives no value and the caller applies its own default.
//
// These are not the strict readers of platform/json (json::readInt …), which throw
// JsonTypeError on any value of the wrong kind.
//
// A null pointer (a missing key) and JSON null both mean "no value".
namespace kelza::lenient {

// Integers as decimal text, reals in their shortest text keeping a whole real's
// fraction (12.0 gives "12.0", 12 gives "12"), booleans as "true"/"false", texts as
// they are, lists and objects as JSON text. An empty result is no value; blanks stay.
// Non-finite reals give no value.
std::optional<QString> asStr(const boost::json::value *value);

// Integers as they are, reals truncated toward zero, texts parsed as a decimal integer
// (blanks around it and a sign allowed) or as 0x followed by hexadecimal digits.
// "12.0", "12,5", "", booleans, non-finite reals and anything beyond 64 bits give no
// value.
std::optional<qint64> asInt(const boost::json::value *value);

// Numbers as reals; texts parsed with a decimal point and an optional exponent
// ("1.82", "-3", "7e1"; "1,82" gives no value). Non-finite results give no value.
std::optional<double> asDouble(const boost::json::value *value);

// The same for the value under `key` of `object`.
inline std::optional<QString> asStr(const boost::json::object &object, boost::json::string_view key)
{
    return asStr(object.if_contains(key));
}

inline std::optional<qint64> asInt(const boost::json::object &object, boost::json::string_view key)
{
    return asInt(object.if_contains(key));
}

inline std::optional<double> asDouble(const boost::json::object &object, boost::json::string_view key)
{
    return asDouble(object.if_contains(key));
}

// The object under `key`, or null when the key is missing or holds anything else.
inline const boost::json::object *objectAt(const boost::json::object &object, boost::json::string_view key)
{
    const boost::json::value *value = object.if_contains(key);
    return value ? value->if_object() : nullptr;
}

// The list under `key`, or null when the key is missing or holds anything else.
inline const boost::json::array *arrayAt(const boost::json::object &object, boost::json::string_view key)
{
    const boost::json::value *value = object.if_contains(key);
    return value ? value->if_array() : nullptr;
}

} // namespace kelza::lenient
