#include "page_text.h"

#include <QJsonDocument>

#include <algorithm>

namespace kelza::devserver {

QJsonObject withFields(QJsonObject record, const QJsonObject &fields)
{
    for (auto field = fields.begin(); field != fields.end(); ++field)
        record.insert(field.key(), field.value());
    return record;
}

namespace {

// The end of the JSON string starting at `begin` (its opening quote): just past its closing quote.
qsizetype stringEnd(QByteArrayView text, qsizetype begin)
{
    for (qsizetype at = begin + 1; at < text.size(); ++at) {
        if (text[at] == '\\')
            ++at;
        else if (text[at] == '"')
            return at + 1;
    }
    return text.size();
}

// The end of the compact JSON value starting at `begin`: the position of the ',' or '}' that
// follows it in its object.
qsizetype valueEnd(QByteArrayView text, qsizetype begin)
{
    int depth = 0;
    qsizetype at = begin;
    while (at < text.size()) {
        const char c = text[at];
        if (c == '"') {
            at = stringEnd(text, at);
            continue;
        }
        if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (depth == 0)
                return at;
            --depth;
        } else if (c == ',' && depth == 0) {
            return at;
        }
        ++at;
    }
    return at;
}

// "key":value, as QJsonDocument writes it.
QByteArray memberText(const QString &key, const QJsonValue &value)
{
    const QByteArray text = QJsonDocument(QJsonObject{{key, value}}).toJson(QJsonDocument::Compact);
    return text.sliced(1, text.size() - 2);
}

// The key part of a member's text: "key".
QByteArrayView memberKey(QByteArrayView member)
{
    return member.first(stringEnd(member, 0));
}

// The list answer's text for `slice`, each of its items' text given by `itemText`.
QByteArray joinedPage(const PageSlice &slice, const std::function<QByteArray(qsizetype item)> &itemText)
{
    QList<QByteArray> items;
    items.reserve(slice.items.size());
    qsizetype size = 0;
    for (const qsizetype item : slice.items) {
        QByteArray text = itemText(item);
        size += text.size() + 1;
        items.append(std::move(text));
    }
    QByteArray text;
    text.reserve(size + 96);
    // The keys in the order QJsonDocument writes them.
    text += "{\"current_page\":";
    text += QByteArray::number(slice.page);
    text += ",\"data\":[";
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += ',';
        text += items.at(i);
    }
    text += "],\"last_page\":";
    text += QByteArray::number(slice.lastPage);
    text += ",\"per_page\":";
    text += QByteArray::number(slice.perPage);
    text += ",\"total\":";
    text += QByteArray::number(slice.total);
    text += '}';
    return text;
}

} // namespace

QByteArray withFieldsText(const QByteArray &text, const QJsonObject &record, const QJsonObject &fields)
{
    QList<QByteArray> changed;
    QList<QByteArray> added;
    for (auto field = fields.begin(); field != fields.end(); ++field) {
        const auto held = record.constFind(field.key());
        if (held == record.constEnd())
            added.append(memberText(field.key(), field.value()));
        else if (QJsonValue(held.value()) != QJsonValue(field.value()))
            changed.append(memberText(field.key(), field.value()));
    }
    if (changed.isEmpty() && added.isEmpty())
        return text;
    // The record's own members, each changed one written anew, then the added ones.
    const QByteArrayView view(text);
    QByteArray joined;
    joined.reserve(text.size() + 64);
    joined += '{';
    qsizetype at = 1;
    while (at < view.size() && view[at] == '"') {
        const qsizetype end = valueEnd(view, stringEnd(view, at) + 1);
        const QByteArrayView member = view.sliced(at, end - at);
        const auto change = std::find_if(changed.cbegin(), changed.cend(), [&member](const QByteArray &candidate) {
            return memberKey(candidate) == memberKey(member);
        });
        if (joined.size() > 1)
            joined += ',';
        joined += change == changed.cend() ? member : QByteArrayView(*change);
        at = end + 1;
    }
    for (const QByteArray &member : std::as_const(added)) {
        if (joined.size() > 1)
            joined += ',';
        joined += member;
    }
    joined += '}';
    return joined;
}

QByteArray pageText(const RecordStore &store, const QString &table, const QList<QJsonObject> &records,
                    const QList<qsizetype> &positions, const PageSlice &slice, const ShownFields &shown)
{
    return joinedPage(slice, [&](qsizetype item) {
        const QByteArray stored = store.jsonAt(table, positions.at(item));
        return shown ? withFieldsText(stored, records.at(item), shown(records.at(item))) : stored;
    });
}

QByteArray pageText(const RecordStore &store, const QString &table, const QList<QJsonObject> &records,
                    const QList<qsizetype> &positions, const PageSlice &slice, const ShownFields &shown,
                    ShownTexts &kept, qint64 userId)
{
    if (!shown)
        return pageText(store, table, records, positions, slice);
    return joinedPage(slice, [&](qsizetype item) {
        return kept.text(store, table, positions.at(item), userId, [&] {
            return withFieldsText(store.jsonAt(table, positions.at(item)), records.at(item), shown(records.at(item)));
        });
    });
}

} // namespace kelza::devserver
