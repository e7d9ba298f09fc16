#include "core/sync/syncable_resource.h"

#include "platform/json/json_reader.h"

namespace kelza {

QList<boost::json::object> SyncableResource::laravelPage(const boost::json::object &answer)
{
    const auto data = answer.find("data");
    if (data == answer.end() || !data->value().is_array())
        return {};
    const boost::json::array &elements = data->value().get_array();
    QList<boost::json::object> items;
    items.reserve(qsizetype(elements.size()));
    for (const boost::json::value &element : elements)
        items.append(json::objectValue(element));
    return items;
}

} // namespace kelza
