#include "shared/utils/json_text_form.h"

#include "platform/json/json_codec.h"
#include "platform/json/json_qt.h"
#include "shared/utils/real_text.h"

namespace kelza {

QString jsonTextForm(const boost::json::value &value)
{
    switch (value.kind()) {
    case boost::json::kind::null:
        return {};
    case boost::json::kind::string:
        return json::toQString(value.get_string());
    case boost::json::kind::int64:
        return QString::number(value.get_int64());
    case boost::json::kind::uint64:
        return QString::number(value.get_uint64());
    case boost::json::kind::double_:
        return shortestRealText(value.get_double());
    case boost::json::kind::bool_:
        return value.get_bool() ? QStringLiteral("true") : QStringLiteral("false");
    case boost::json::kind::array:
    case boost::json::kind::object:
        return json::serializeJsonToString(value);
    }
    return {};
}

QString jsonTextForm(const boost::json::object &object, boost::json::string_view key)
{
    const boost::json::value *value = object.if_contains(key);
    return value ? jsonTextForm(*value) : QString();
}

} // namespace kelza
