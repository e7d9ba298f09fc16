#pragma once

#include "platform/json/json_type_error.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/string_view.hpp>
#include <boost/json/value.hpp>

#include <optional>
#include <string>
#include <utility>

// Strict readers for records: every violation throws JsonTypeError, naming the
// key path and the JSON types involved (never the value).
//
// Integers: any JSON number is accepted; a real is truncated toward zero
// (12.7 -> 12, -2.9 -> -2). Text, booleans, NaN, infinities and numbers that do
// not fit in a qint64 are rejected. Reals: any JSON number; NaN and infinities (what
// parsing gives for 1e400 or 0e400) are rejected.
// Required keys: a missing key or a null throws. Optional keys: a missing key or
// a null gives no value; a value of another type still throws.
namespace kelza::json {

// --- a single value ---
qint64 intValue(const boost::json::value &value);
double doubleValue(const boost::json::value &value);
QString stringValue(const boost::json::value &value);
bool boolValue(const boost::json::value &value);
const boost::json::object &objectValue(const boost::json::value &value);
const boost::json::array &arrayValue(const boost::json::value &value);

// --- a key of an object ---
qint64 readInt(const boost::json::object &object, boost::json::string_view key);
std::optional<qint64> readOptionalInt(const boost::json::object &object, boost::json::string_view key);
qint64 readIntOr(const boost::json::object &object, boost::json::string_view key, qint64 fallback);

double readDouble(const boost::json::object &object, boost::json::string_view key);
std::optional<double> readOptionalDouble(const boost::json::object &object, boost::json::string_view key);

QString readString(const boost::json::object &object, boost::json::string_view key);
std::optional<QString> readOptionalString(const boost::json::object &object, boost::json::string_view key);

bool readBool(const boost::json::object &object, boost::json::string_view key);
std::optional<bool> readOptionalBool(const boost::json::object &object, boost::json::string_view key);
bool readBoolOr(const boost::json::object &object, boost::json::string_view key, bool fallback);

const boost::json::object &readObject(const boost::json::object &object, boost::json::string_view key);
// Null when the key is missing or null.
const boost::json::object *readOptionalObject(const boost::json::object &object, boost::json::string_view key);

const boost::json::array &readArray(const boost::json::object &object, boost::json::string_view key);
// Null when the key is missing or null.
const boost::json::array *readOptionalArray(const boost::json::object &object, boost::json::string_view key);

namespace detail {
// Rethrows a JsonTypeError raised while reading under `key` with the key
// prepended to its path.
[[noreturn]] void rethrowUnder(const JsonTypeError &error, const std::string &prefix);
std::string keyPath(boost::json::string_view key);
std::string elementPath(boost::json::string_view key, qsizetype index);
} // namespace detail

// A nested record read by `reader(const boost::json::object &)`.
template<typename Reader>
auto readRecord(const boost::json::object &object, boost::json::string_view key, Reader &&reader)
{
    const boost::json::object &nested = readObject(object, key);
    try {
        return reader(nested);
    } catch (const JsonTypeError &error) {
        detail::rethrowUnder(error, detail::keyPath(key));
    }
}

template<typename Reader>
auto readOptionalRecord(const boost::json::object &object, boost::json::string_view key, Reader &&reader)
    -> std::optional<decltype(reader(object))>
{
    const boost::json::object *nested = readOptionalObject(object, key);
    if (!nested)
        return std::nullopt;
    try {
        return reader(*nested);
    } catch (const JsonTypeError &error) {
        detail::rethrowUnder(error, detail::keyPath(key));
    }
}

// A list whose every element must be an object read by `reader`.
template<typename Reader>
auto readRecordList(const boost::json::array &array, boost::json::string_view key, Reader &&reader)
    -> QList<decltype(reader(std::declval<const boost::json::object &>()))>
{
    QList<decltype(reader(std::declval<const boost::json::object &>()))> records;
    records.reserve(qsizetype(array.size()));
    for (std::size_t i = 0; i < array.size(); ++i) {
        try {
            records.append(reader(objectValue(array[i])));
        } catch (const JsonTypeError &error) {
            detail::rethrowUnder(error, detail::elementPath(key, qsizetype(i)));
        }
    }
    return records;
}

template<typename Reader>
auto readRecordList(const boost::json::object &object, boost::json::string_view key, Reader &&reader)
{
    return readRecordList(readArray(object, key), key, std::forward<Reader>(reader));
}

// No value when the key is missing or null.
template<typename Reader>
auto readOptionalRecordList(const boost::json::object &object, boost::json::string_view key, Reader &&reader)
    -> std::optional<decltype(readRecordList(std::declval<const boost::json::array &>(), key, reader))>
{
    const boost::json::array *array = readOptionalArray(object, key);
    if (!array)
        return std::nullopt;
    return readRecordList(*array, key, std::forward<Reader>(reader));
}

} // namespace kelza::json
