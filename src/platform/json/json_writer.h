#pragma once

#include <QList>

#include <boost/json/array.hpp>
#include <boost/json/value.hpp>

#include <optional>

// Writers of nested records: anything with `boost::json::object toJson() const`.
namespace kelza::json {

// Null for an absent record.
template<typename Record>
boost::json::value recordOrNull(const std::optional<Record> &record)
{
    return record ? boost::json::value(record->toJson()) : boost::json::value(nullptr);
}

// The records' objects, in order.
template<typename Record>
boost::json::array recordArray(const QList<Record> &records)
{
    boost::json::array array;
    array.reserve(std::size_t(records.size()));
    for (const Record &record : records)
        array.push_back(record.toJson());
    return array;
}

// Null for an absent list.
template<typename Record>
boost::json::value recordArrayOrNull(const std::optional<QList<Record>> &records)
{
    return records ? boost::json::value(recordArray(*records)) : boost::json::value(nullptr);
}

} // namespace kelza::json
