/*
 * Converts between Qt and Boost.JSON values, going through UTF-8 for text.
 */
#include "platform/json/json_qt.h"

#include <QByteArray>

namespace kelza::json {

QString toQString(boost::json::string_view text)
{
    // The length is passed on, so a zero character inside the text does not end it.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

boost::json::string toJsonString(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // The JSON string copies the bytes, so the local array may go.
    return boost::json::string(boost::json::string_view(utf8.constData(), std::size_t(utf8.size())));
}

boost::json::value toJsonValue(const QString &text)
{
    return toJsonString(text);
}

boost::json::value toJsonValue(const std::optional<QString> &text)
{
    // Only an absent text gives null; a present empty one stays an empty string.
    return text ? toJsonValue(*text) : boost::json::value(nullptr);
}

boost::json::value toJsonValue(std::optional<qint64> number)
{
    return number ? boost::json::value(std::int64_t(*number)) : boost::json::value(nullptr);
}

boost::json::value toJsonValue(std::optional<double> number)
{
    return number ? boost::json::value(*number) : boost::json::value(nullptr);
}

boost::json::value toJsonValue(std::optional<bool> flag)
{
    return flag ? boost::json::value(*flag) : boost::json::value(nullptr);
}

} // namespace kelza::json
