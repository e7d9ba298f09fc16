#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <optional>

namespace kelza::json {

// Parsing keeps the key order of objects, keeps integers (7) apart from reals
// (7.0, 7e0), and reads integers up to 64 bits exactly. The escape of half a surrogate
// pair without its other half ("\ud800") is read as U+FFFD (see unpaired_surrogates.h).

// Parses UTF-8 JSON text; throws JsonParseError when it is not valid JSON.
boost::json::value parseJson(QByteArrayView utf8);

// Parses UTF-8 JSON text; gives no value when it is not valid JSON. Never throws.
std::optional<boost::json::value> tryParseJson(QByteArrayView utf8);

// What tryParseJsonWithin gives.
struct BoundedParse
{
    // The value; none when the text is not valid JSON or needs more memory than allowed.
    std::optional<boost::json::value> value;
    // The memory allowed was not enough: the text was not read to its end.
    bool tooLarge = false;
};

// Parses like tryParseJson while the memory the parse takes (the value being built and
// the parser's working space) stays within `maxBytes`; the parse stops as soon as it
// would need more. A short text can describe a large value: each number or empty list
// of "[0,0,…]" takes two bytes of text and sixteen of memory, the parser's space more.
// The value keeps its memory from a resource of its own (moving it into a container made
// elsewhere copies it: move-construct it instead).
BoundedParse tryParseJsonWithin(QByteArrayView utf8, std::size_t maxBytes);

// Gives up a value. One whose memory is shared, as tryParseJsonWithin gives, is freed on a
// worker thread: Boost.JSON frees such a value element by element (its memory may still
// serve copies of its parts), tens of milliseconds for a page of thousands of records.
// Any other value is freed here and now. Shared memory must bear being given back from
// another thread while this one uses it (tryParseJsonWithin's keeps every piece until
// its last user goes).
void releaseDecoded(boost::json::value value);
void releaseDecoded(boost::json::object value);
void releaseDecoded(boost::json::array value);

// Serialises to compact UTF-8 JSON text, keys in their stored order. A NaN or an
// infinity (what parsing gives for a number beyond the range of a double, such as
// 1e400) is written as null, so the text always parses again. An object or an array is
// written as it is, without being copied into a value first.
QByteArray serializeJson(const boost::json::value &value);
QByteArray serializeJson(const boost::json::object &object);
QByteArray serializeJson(const boost::json::array &array);
QString serializeJsonToString(const boost::json::value &value);

} // namespace kelza::json
