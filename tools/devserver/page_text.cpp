#include "page_text.h"

#include <QJsonDocument>

namespace kelza::devserver {

QJsonObject withFields(QJsonObject record, const QJsonObject &fields)
{
    for (auto field = fields.begin(); field != fields.end(); ++field)
        record.insert(field.key(), field.value());
    return record;
}

QByteArray withFieldsText(const QByteArray &text, const QJsonObject &record, const QJsonObject &fields)
{
    QJsonObject added;
    for (auto field = fields.begin(); field != fields.end(); ++field) {
        const auto held = record.constFind(field.key());
        if (held == record.constEnd())
            added.insert(field.key(), field.value());
        else if (held.value() != field.value())
            return QJsonDocument(withFields(record, fields)).toJson(QJsonDocument::Compact);
    }
    if (added.isEmpty())
        return text;
    // {"a":1} and {"b":2} make {"a":1,"b":2}.
    const QByteArray addedText = QJsonDocument(added).toJson(QJsonDocument::Compact);
    QByteArray joined = text;
    joined.chop(1);
    if (!record.isEmpty())
        joined += ',';
    joined += QByteArrayView(addedText).sliced(1);
    return joined;
}

QByteArray pageText(const RecordStore &store, const QString &table, const QList<QJsonObject> &records,
                    const QList<qsizetype> &positions, const PageSlice &slice, const ShownFields &shown)
{
    // The keys in the order QJsonDocument writes them.
    QByteArray text = "{\"current_page\":" + QByteArray::number(slice.page) + ",\"data\":[";
    for (qsizetype i = 0; i < slice.items.size(); ++i) {
        const qsizetype item = slice.items.at(i);
        if (i > 0)
            text += ',';
        const QByteArray stored = store.jsonAt(table, positions.at(item));
        text += shown ? withFieldsText(stored, records.at(item), shown(records.at(item))) : stored;
    }
    text += "],\"last_page\":" + QByteArray::number(slice.lastPage) +
        ",\"per_page\":" + QByteArray::number(slice.perPage) + ",\"total\":" + QByteArray::number(slice.total) + '}';
    return text;
}

} // namespace kelza::devserver
