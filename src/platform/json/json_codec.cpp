#include "platform/json/json_codec.h"

#include "platform/json/json_type_error.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <cmath>

namespace kelza::json {

namespace {

std::optional<boost::json::value> parseOrError(QByteArrayView utf8, boost::system::error_code &error)
{
    boost::json::value value =
        boost::json::parse(boost::json::string_view(utf8.data(), std::size_t(utf8.size())), error);
    if (error)
        return std::nullopt;
    return value;
}

bool isNonFinite(const boost::json::value &value)
{
    return value.is_double() && !std::isfinite(value.get_double());
}

bool holdsNonFinite(const boost::json::value &value)
{
    switch (value.kind()) {
    case boost::json::kind::double_:
        return isNonFinite(value);
    case boost::json::kind::array:
        for (const boost::json::value &element : value.get_array()) {
            if (holdsNonFinite(element))
                return true;
        }
        return false;
    case boost::json::kind::object:
        for (const auto &entry : value.get_object()) {
            if (holdsNonFinite(entry.value()))
                return true;
        }
        return false;
    default:
        return false;
    }
}

// Replaces every NaN and infinity in place by null.
void nullNonFinite(boost::json::value &value)
{
    if (isNonFinite(value)) {
        value = nullptr;
    } else if (value.is_array()) {
        for (boost::json::value &element : value.get_array())
            nullNonFinite(element);
    } else if (value.is_object()) {
        for (auto &entry : value.get_object())
            nullNonFinite(entry.value());
    }
}

QByteArray toByteArray(const std::string &text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

} // namespace

boost::json::value parseJson(QByteArrayView utf8)
{
    boost::system::error_code error;
    std::optional<boost::json::value> value = parseOrError(utf8, error);
    if (!value)
        throw JsonParseError("invalid JSON: " + error.message());
    return std::move(*value);
}

std::optional<boost::json::value> tryParseJson(QByteArrayView utf8)
{
    boost::system::error_code error;
    return parseOrError(utf8, error);
}

QByteArray serializeJson(const boost::json::value &value)
{
    // Boost.JSON writes a non-finite number as Infinity or NaN, which no JSON reader
    // accepts (and a number too large for a double, such as 1e400, is read as one).
    if (!holdsNonFinite(value))
        return toByteArray(boost::json::serialize(value));
    boost::json::value copy = value;
    nullNonFinite(copy);
    return toByteArray(boost::json::serialize(copy));
}

QString serializeJsonToString(const boost::json::value &value)
{
    return QString::fromUtf8(serializeJson(value));
}

} // namespace kelza::json
