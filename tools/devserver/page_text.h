#pragma once

#include "kept_while_unchanged.h"
#include "paging.h"
#include "record_store.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

namespace kelza::devserver {

// The fields a listed record shows beyond what is stored (for the user asking).
using ShownFields = std::function<QJsonObject(const QJsonObject &record)>;

// The record with `fields` set.
QJsonObject withFields(QJsonObject record, const QJsonObject &fields);

// `text`, the compact JSON of `record` as QJsonDocument writes it, with `fields` set: each
// value it holds that a field changes is written anew in place, the fields it lacks after its
// own members.
QByteArray withFieldsText(const QByteArray &text, const QJsonObject &record, const QJsonObject &fields);

// The texts of listed records with what they show one user beyond what is stored: each
// written once, then kept until a record of the store changes (what a record shows may be
// read from any table).
class ShownTexts
{
public:
    // The text of the record at `position` of `table` as `userId` is shown it: the kept one, or
    // what `write` returns.
    QByteArray text(const RecordStore &store, const QString &table, qsizetype position, qint64 userId,
                    const std::function<QByteArray()> &write)
    {
        return m_texts.value(store, {table, position, userId}, write);
    }

private:
    struct Key
    {
        QString table;
        qsizetype position;
        qint64 userId;
        bool operator==(const Key &) const = default;
        friend size_t qHash(const Key &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.table, key.position, key.userId);
        }
    };

    KeptWhileUnchanged<Key, QByteArray> m_texts;
};

// The JSON text of a list answer for `slice`, equal in value to listPage()'s: each record of
// the page written from the store's kept text of it. `records` are the records listed and
// `positions` where each of them sits in `table`; `shown` adds what a record shows beyond
// what is stored (none: nothing), worked out for the page only.
QByteArray pageText(const RecordStore &store, const QString &table, const QList<QJsonObject> &records,
                    const QList<qsizetype> &positions, const PageSlice &slice, const ShownFields &shown = {});
// The same for `userId`, whose texts of records with what they show are taken from `kept`
// while they hold.
QByteArray pageText(const RecordStore &store, const QString &table, const QList<QJsonObject> &records,
                    const QList<qsizetype> &positions, const PageSlice &slice, const ShownFields &shown,
                    ShownTexts &kept, qint64 userId);

} // namespace kelza::devserver
