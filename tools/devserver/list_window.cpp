#include "list_window.h"

#include <algorithm>

namespace kelza::devserver {

QJsonArray newestWithin(const QList<QJsonObject> &ordered, const ListWindow &window, const ItemView &view)
{
    QJsonArray items;
    for (qsizetype i = std::max<qsizetype>(0, ordered.size() - window.maxItems); i < ordered.size(); ++i)
        items.append(view(ordered.at(i)));
    return items;
}

QJsonArray firstWithin(const QList<QJsonObject> &ordered, const ListWindow &window, const ItemView &view)
{
    QJsonArray items;
    for (qsizetype i = 0; i < std::min(ordered.size(), window.maxItems); ++i)
        items.append(view(ordered.at(i)));
    return items;
}

} // namespace kelza::devserver
