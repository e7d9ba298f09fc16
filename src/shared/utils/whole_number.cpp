/*
 * Reads integers out of JSON values that hold a number, whichever way the parser stored it, or a
 * text. The overload taking an object passes on the pointer found under the key, null when the key
 * is missing; the pointer overload leaves numbers to truncatedNumber and turns a failure into 0.
 */
#include "shared/utils/whole_number.h"

#include "platform/json/json_qt.h"

#include <cmath>
#include <limits>

namespace kelza {

std::optional<qint64> truncatedNumber(const boost::json::value &value)
{
    switch (value.kind()) {
    case boost::json::kind::int64:
        return value.get_int64();
    case boost::json::kind::uint64:
        if (value.get_uint64() > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(value.get_uint64());
    case boost::json::kind::double_: {
        const double truncated = std::trunc(value.get_double());
        // 2^63 is exactly representable; every finite real in [-2^63, 2^63) fits.
        constexpr double limit = 9223372036854775808.0;
        // The upper bound is excluded since 2^63 is one above the largest qint64. A NaN passes
        // both comparisons, so isfinite has to catch it.
        if (!std::isfinite(truncated) || truncated < -limit || truncated >= limit)
            return std::nullopt;
        return qint64(truncated);
    }
    default:
        return std::nullopt;
    }
}

qint64 wholeNumberOf(const boost::json::value *value)
{
    if (!value)
        return 0;
    if (value->is_number())
        return truncatedNumber(*value).value_or(0);
    if (value->is_string()) {
        bool ok = false;
        const qint64 whole = json::toQString(value->get_string()).toLongLong(&ok, 10);
        return ok ? whole : 0;
    }
    return 0;
}

qint64 wholeNumberOf(const boost::json::object &json, boost::json::string_view key)
{
    return wholeNumberOf(json.if_contains(key));
}

} // namespace kelza
