/*
 * Turns a JSON value of any kind into text, taking strings and reals apart first because the
 * serializer would put quotes around the one and write the other with an exponent.
 */
#include "platform/json/lenient_text.h"

#include "platform/json/json_codec.h"
#include "platform/json/json_qt.h"

namespace kelza::json {

QString lenientText(const boost::json::value &value)
{
    if (value.is_string())
        return toQString(value.get_string());
    if (value.is_double())
        return QString::number(value.get_double());
    return serializeJsonToString(value);
}

std::optional<QString> readLenientText(const boost::json::object &object, boost::json::string_view key)
{
    const boost::json::value *value = object.if_contains(key);
    // Without this check a null would come back as the text "null".
    if (!value || value->is_null())
        return std::nullopt;
    return lenientText(*value);
}

} // namespace kelza::json
