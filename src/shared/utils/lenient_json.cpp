#include "shared/utils/lenient_json.h"

#include "platform/json/json_codec.h"
#include "platform/json/json_qt.h"
#include "shared/utils/real_text.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace kelza::lenient {

namespace {

QString textForm(const boost::json::value &value)
{
    switch (value.kind()) {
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
    default:
        return QString::fromUtf8(json::serializeJson(value));
    }
}

std::optional<qint64> parseInteger(const QString &raw)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("([+-]?)(?:0[xX]([0-9a-fA-F]+)|([0-9]+))")));
    const QRegularExpressionMatch match = pattern.match(raw.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const bool negative = match.captured(1) == u"-";
    const bool hexadecimal = match.hasCaptured(2);
    bool ok = false;
    const qulonglong magnitude =
        hexadecimal ? match.captured(2).toULongLong(&ok, 16) : match.captured(3).toULongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    constexpr qulonglong largest = qulonglong(std::numeric_limits<qint64>::max());
    if (negative) {
        if (magnitude > largest + 1)
            return std::nullopt;
        return magnitude == largest + 1 ? std::numeric_limits<qint64>::min() : -qint64(magnitude);
    }
    if (magnitude > largest)
        return std::nullopt;
    return qint64(magnitude);
}

std::optional<double> finite(double number)
{
    if (!std::isfinite(number))
        return std::nullopt;
    return number;
}

std::optional<double> parseReal(const QString &raw)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral(R"([+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?)")));
    const QString text = raw.trimmed();
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    return finite(text.toDouble());
}

bool isNone(const boost::json::value *value)
{
    return !value || value->is_null();
}

} // namespace

std::optional<QString> asStr(const boost::json::value *value)
{
    if (isNone(value) || (value->is_double() && !std::isfinite(value->get_double())))
        return std::nullopt;
    QString text = textForm(*value);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

std::optional<qint64> asInt(const boost::json::value *value)
{
    if (isNone(value))
        return std::nullopt;
    switch (value->kind()) {
    case boost::json::kind::int64:
        return value->get_int64();
    case boost::json::kind::uint64:
        if (value->get_uint64() > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(value->get_uint64());
    case boost::json::kind::double_: {
        const double truncated = std::trunc(value->get_double());
        // 2^63 is exactly representable; anything at or beyond it does not fit.
        if (!std::isfinite(truncated) || truncated >= 9223372036854775808.0 || truncated < -9223372036854775808.0)
            return std::nullopt;
        return qint64(truncated);
    }
    default:
        return parseInteger(textForm(*value));
    }
}

std::optional<double> asDouble(const boost::json::value *value)
{
    if (isNone(value))
        return std::nullopt;
    switch (value->kind()) {
    case boost::json::kind::int64:
        return double(value->get_int64());
    case boost::json::kind::uint64:
        return double(value->get_uint64());
    case boost::json::kind::double_:
        return finite(value->get_double());
    default:
        return parseReal(textForm(*value));
    }
}

} // namespace kelza::lenient
