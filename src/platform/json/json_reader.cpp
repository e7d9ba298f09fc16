/*
 * Reads typed values out of parsed JSON and reports a mismatch as a JsonTypeError. The converters
 * check the kind of a single value; the keyed readers look a member up, run a converter on it and
 * put the key in front of its error. Required readers reject a missing or null member, while
 * optional ones treat both as absent, yet a member of the wrong type throws in either case.
 * Objects and arrays are returned as references or pointers into the JSON that was passed in, so
 * it must outlive their use.
 */
#include "platform/json/json_reader.h"

#include "platform/json/json_qt.h"

#include <cmath>
#include <limits>

namespace kelza::json {

namespace {

const char *kindName(const boost::json::value &value)
{
    // Each name carries its article, as it is placed right after "got " in the error text.
    switch (value.kind()) {
    case boost::json::kind::null:
        return "null";
    case boost::json::kind::bool_:
        return "a boolean";
    case boost::json::kind::int64:
    case boost::json::kind::uint64:
        return "an integer";
    case boost::json::kind::double_:
        return "a real";
    case boost::json::kind::string:
        return "a string";
    case boost::json::kind::array:
        return "an array";
    case boost::json::kind::object:
        return "an object";
    }
    return "an unknown value";
}

// Being noreturn, it can end a switch or a check without a return value after it. A string read as
// an integer gives "expected an integer, got a string".
[[noreturn]] void throwWrongType(const char *expected, const boost::json::value &value)
{
    throw JsonTypeError(std::string("expected ") + expected + ", got " + kindName(value));
}

// Null when the key is missing or holds null.
const boost::json::value *present(const boost::json::object &object, boost::json::string_view key)
{
    const boost::json::value *value = object.if_contains(key);
    return value && !value->is_null() ? value : nullptr;
}

const boost::json::value &required(const boost::json::object &object, boost::json::string_view key)
{
    const boost::json::value *value = object.if_contains(key);
    if (!value)
        throw JsonTypeError(detail::keyPath(key) + ": required key is missing");
    if (value->is_null())
        throw JsonTypeError(detail::keyPath(key) + ": required key is null");
    return *value;
}

// Applies `convert` to the value under `key`, naming the key in any error.
template<typename Convert>
decltype(auto) convertUnder(boost::json::string_view key, const boost::json::value &value, Convert convert)
{
    try {
        // The deduced return type keeps a converter's reference a reference, so objects and arrays
        // come back without a copy.
        return convert(value);
    } catch (const JsonTypeError &error) {
        detail::rethrowUnder(error, detail::keyPath(key));
    }
}

template<typename Convert>
decltype(auto) readRequired(const boost::json::object &object, boost::json::string_view key, Convert convert)
{
    // The lookup runs before convertUnder's try block is entered. Its errors already begin with
    // the key, which would otherwise appear twice.
    return convertUnder(key, required(object, key), convert);
}

// The result is an optional of whatever the converter returns. An optional cannot hold a
// reference, so the object and array readers give pointers instead.
template<typename Convert>
auto readOptional(const boost::json::object &object, boost::json::string_view key, Convert convert)
    -> std::optional<decltype(convert(std::declval<const boost::json::value &>()))>
{
    const boost::json::value *value = present(object, key);
    if (!value)
        return std::nullopt;
    return convertUnder(key, *value, convert);
}

} // namespace

namespace detail {

// Puts an outer place before an inner error. Under "user", "expected a string, got null" becomes
// "user: expected a string, got null", and "name: expected a string, got null" becomes "user.name:
// expected a string, got null". The choice rests on how the text starts, so converter messages
// must keep beginning with "expected ".
void rethrowUnder(const JsonTypeError &error, const std::string &prefix)
{
    const std::string inner = error.what();
    // Inner messages are either "problem" or "path: problem" / "path[..]: problem".
    const bool innerHasPath = inner.rfind("expected ", 0) != 0;
    throw JsonTypeError(prefix + (innerHasPath ? "." : ": ") + inner);
}

std::string keyPath(boost::json::string_view key)
{
    return std::string(key);
}

// Key "items" and index 2 give "items[2]".
std::string elementPath(boost::json::string_view key, qsizetype index)
{
    return std::string(key) + "[" + std::to_string(index) + "]";
}

} // namespace detail

// Accepts reals too and drops their fraction towards zero: 7.9 gives 7 and -7.9 gives -7.
qint64 intValue(const boost::json::value &value)
{
    switch (value.kind()) {
    case boost::json::kind::int64:
        return value.get_int64();
    case boost::json::kind::uint64:
        // Checked before the cast, since an unsigned value from 2^63 up has no signed 64-bit
        // counterpart.
        if (value.get_uint64() > std::uint64_t(std::numeric_limits<qint64>::max()))
            throw JsonTypeError("expected an integer, got a number outside 64 bits");
        return qint64(value.get_uint64());
    case boost::json::kind::double_: {
        const double truncated = std::trunc(value.get_double());
        // 2^63 is exactly representable; every finite double in [-2^63, 2^63) fits.
        constexpr double limit = 9223372036854775808.0;
        // The upper bound is exclusive because 2^63 itself is one too many. NaN needs the isfinite
        // test, as both comparisons are false for it.
        if (!std::isfinite(truncated) || truncated < -limit || truncated >= limit)
            throw JsonTypeError("expected an integer, got a real outside 64 bits");
        return qint64(truncated);
    }
    default:
        throwWrongType("an integer", value);
    }
}

// Integers are accepted as well. Beyond 2^53 they may be rounded: 9007199254740993 becomes
// 9007199254740992.
double doubleValue(const boost::json::value &value)
{
    switch (value.kind()) {
    case boost::json::kind::int64:
        return double(value.get_int64());
    case boost::json::kind::uint64:
        return double(value.get_uint64());
    case boost::json::kind::double_:
        if (!std::isfinite(value.get_double()))
            throw JsonTypeError("expected a number, got a real outside the range of a double");
        return value.get_double();
    default:
        throwWrongType("a number", value);
    }
}

QString stringValue(const boost::json::value &value)
{
    if (!value.is_string())
        throwWrongType("a string", value);
    return toQString(value.get_string());
}

bool boolValue(const boost::json::value &value)
{
    if (!value.is_bool())
        throwWrongType("a boolean", value);
    return value.get_bool();
}

// The reference points into the value passed in and is valid only while that value lives
// unchanged.
const boost::json::object &objectValue(const boost::json::value &value)
{
    if (!value.is_object())
        throwWrongType("an object", value);
    return value.get_object();
}

const boost::json::array &arrayValue(const boost::json::value &value)
{
    if (!value.is_array())
        throwWrongType("an array", value);
    return value.get_array();
}

qint64 readInt(const boost::json::object &object, boost::json::string_view key)
{
    return readRequired(object, key, intValue);
}

std::optional<qint64> readOptionalInt(const boost::json::object &object, boost::json::string_view key)
{
    return readOptional(object, key, intValue);
}

// The fallback stands in for a missing or null member only; one of the wrong type still throws.
qint64 readIntOr(const boost::json::object &object, boost::json::string_view key, qint64 fallback)
{
    return readOptionalInt(object, key).value_or(fallback);
}

double readDouble(const boost::json::object &object, boost::json::string_view key)
{
    return readRequired(object, key, doubleValue);
}

std::optional<double> readOptionalDouble(const boost::json::object &object, boost::json::string_view key)
{
    return readOptional(object, key, doubleValue);
}

QString readString(const boost::json::object &object, boost::json::string_view key)
{
    return readRequired(object, key, stringValue);
}

std::optional<QString> readOptionalString(const boost::json::object &object, boost::json::string_view key)
{
    return readOptional(object, key, stringValue);
}

bool readBool(const boost::json::object &object, boost::json::string_view key)
{
    return readRequired(object, key, boolValue);
}

std::optional<bool> readOptionalBool(const boost::json::object &object, boost::json::string_view key)
{
    return readOptional(object, key, boolValue);
}

bool readBoolOr(const boost::json::object &object, boost::json::string_view key, bool fallback)
{
    // A member holding false is present, so it wins over a fallback of true.
    return readOptionalBool(object, key).value_or(fallback);
}

const boost::json::object &readObject(const boost::json::object &object, boost::json::string_view key)
{
    return convertUnder(key, required(object, key), [](const boost::json::value &value) -> const boost::json::object & {
        return objectValue(value);
    });
}

const boost::json::object *readOptionalObject(const boost::json::object &object, boost::json::string_view key)
{
    const boost::json::value *value = present(object, key);
    // The key is looked up again, but missing and null are already ruled out, so only a wrong type
    // can still throw here.
    return value ? &readObject(object, key) : nullptr;
}

const boost::json::array &readArray(const boost::json::object &object, boost::json::string_view key)
{
    return convertUnder(key, required(object, key), [](const boost::json::value &value) -> const boost::json::array & {
        return arrayValue(value);
    });
}

// An empty array is present and gives a valid pointer; nullptr means the key is missing or null.
const boost::json::array *readOptionalArray(const boost::json::object &object, boost::json::string_view key)
{
    const boost::json::value *value = present(object, key);
    return value ? &readArray(object, key) : nullptr;
}

} // namespace kelza::json
