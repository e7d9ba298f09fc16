#pragma once

#include <QString>

#include <boost/json/string.hpp>
#include <boost/json/string_view.hpp>
#include <boost/json/value.hpp>

#include <QtGlobal>

#include <optional>

namespace kelza::json {

// JSON strings are UTF-8; these conversions keep every character (accents,
// emoji) intact both ways.
QString toQString(boost::json::string_view text);
boost::json::string toJsonString(const QString &text);

// Values for writers: an absent optional becomes JSON null.
boost::json::value toJsonValue(const QString &text);
boost::json::value toJsonValue(const std::optional<QString> &text);
boost::json::value toJsonValue(std::optional<qint64> number);
boost::json::value toJsonValue(std::optional<double> number);
boost::json::value toJsonValue(std::optional<bool> flag);

} // namespace kelza::json
