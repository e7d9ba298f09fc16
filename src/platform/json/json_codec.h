#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <boost/json/value.hpp>

#include <optional>

namespace kelza::json {

// Parsing keeps the key order of objects, keeps integers (7) apart from reals
// (7.0, 7e0), and reads integers up to 64 bits exactly.

// Parses UTF-8 JSON text; throws JsonParseError when it is not valid JSON.
boost::json::value parseJson(QByteArrayView utf8);

// Parses UTF-8 JSON text; gives no value when it is not valid JSON. Never throws.
std::optional<boost::json::value> tryParseJson(QByteArrayView utf8);

// Serialises to compact UTF-8 JSON text, keys in their stored order. A NaN or an
// infinity (what parsing gives for a number beyond the range of a double, such as
// 1e400) is written as null, so the text always parses again.
QByteArray serializeJson(const boost::json::value &value);
QString serializeJsonToString(const boost::json::value &value);

} // namespace kelza::json
