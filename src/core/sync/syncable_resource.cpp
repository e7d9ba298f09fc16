/*
 * Reads one page of a list answer by moving each record out of the JSON, which the by-value
 * parameter owns.
 */
#include "core/sync/syncable_resource.h"

#include "platform/json/json_reader.h"

namespace kelza {

QList<boost::json::object> SyncableResource::laravelPage(boost::json::object answer)
{
    const auto data = answer.find("data");
    if (data == answer.end() || !data->value().is_array())
        return {};
    boost::json::array &elements = data->value().get_array();
    QList<boost::json::object> items;
    items.reserve(qsizetype(elements.size()));
    for (boost::json::value &element : elements) {
        json::objectValue(element); // throws for an element that is no object
        // get_object() does not throw on a wrong type, so the check above must come first.
        items.append(std::move(element.get_object()));
    }
    return items;
}

} // namespace kelza
