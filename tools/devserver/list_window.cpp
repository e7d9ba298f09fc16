#include "list_window.h"

#include <QJsonDocument>

namespace kelza::devserver {

namespace {

// Fills the window from `first` onwards; the views come out in the order walked.
template<typename Iterator>
QList<QJsonObject> fill(Iterator first, Iterator last, const ListWindow &window, const ItemView &view)
{
    QList<QJsonObject> kept;
    qsizetype bytes = 0;
    for (Iterator it = first; it != last && kept.size() < window.maxItems; ++it) {
        QJsonObject shown = view(*it);
        // The item's text and the comma before the next.
        bytes += QJsonDocument(shown).toJson(QJsonDocument::Compact).size() + 1;
        if (bytes > window.maxBytes)
            break;
        kept.append(std::move(shown));
    }
    return kept;
}

} // namespace

QJsonArray newestWithin(const QList<QJsonObject> &ordered, const ListWindow &window, const ItemView &view)
{
    const QList<QJsonObject> newestFirst = fill(ordered.crbegin(), ordered.crend(), window, view);
    QJsonArray items;
    for (auto it = newestFirst.crbegin(); it != newestFirst.crend(); ++it)
        items.append(*it);
    return items;
}

QJsonArray firstWithin(const QList<QJsonObject> &ordered, const ListWindow &window, const ItemView &view)
{
    QJsonArray items;
    for (const QJsonObject &shown : fill(ordered.cbegin(), ordered.cend(), window, view))
        items.append(shown);
    return items;
}

} // namespace kelza::devserver
