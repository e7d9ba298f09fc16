#include "platform/json/json_codec.h"

#include "platform/json/json_type_error.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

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
    const std::string text = boost::json::serialize(value);
    return QByteArray(text.data(), qsizetype(text.size()));
}

QString serializeJsonToString(const boost::json::value &value)
{
    return QString::fromUtf8(serializeJson(value));
}

} // namespace kelza::json
