#pragma once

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

// The JSON text of a list answer for `slice`, equal in value to listPage()'s: each record of
// the page written from the store's kept text of it. `records` are the records listed and
// `positions` where each of them sits in `table`; `shown` adds what a record shows beyond
// what is stored (none: nothing), worked out for the page only.
QByteArray pageText(const RecordStore &store, const QString &table, const QList<QJsonObject> &records,
                    const QList<qsizetype> &positions, const PageSlice &slice, const ShownFields &shown = {});

} // namespace kelza::devserver
