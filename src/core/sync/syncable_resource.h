#pragma once

#include <QList>
#include <QString>

#include <boost/json/object.hpp>

#include <functional>

namespace kelza {

// One resource that the sync service pulls into the cache: its list endpoint, the cache's
// entity type for its records, the item members holding the id and the change time, how
// to read a page of the answer, an optional hook told of the pulled items, and its name.
struct SyncableResource
{
    // Runs on a worker thread: it must touch nothing but its argument, which it may take
    // apart (the items move out of it instead of being copied).
    using PageParser = std::function<QList<boost::json::object>(boost::json::object answer)>;
    // Called with the items of a pull that brought any, without being waited for: it must
    // return at once (start a detached task for slow work). What it throws is logged and
    // dropped.
    using NewItemsHook = std::function<void(const QList<boost::json::object> &items)>;

    QString entityType;
    QString endpoint;
    QString idKey = QStringLiteral("id");
    QString updatedAtKey = QStringLiteral("updated_at");
    PageParser parsePage = &SyncableResource::laravelPage;
    NewItemsHook onNewItems;
    // What the user calls the records ("Actualités"): the sync banner names the resources
    // whose pull failed (by their endpoint when they have no name).
    QString label;

    // The answer's "data" member when it is a list, each element a JSON object (an element
    // of another type throws JsonTypeError); an empty list otherwise.
    static QList<boost::json::object> laravelPage(boost::json::object answer);
};

} // namespace kelza
