#pragma once

#include "record_store.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <functional>

namespace kelza::devserver {

// What every group of endpoints shares: the records, the clock and the console. The
// changes a request makes to the records are written once it is answered.
struct ServerContext
{
    RecordStore &store;
    std::function<QDateTime()> now; // UTC
    std::function<void(const QString &)> console; // the server's console lines

    // The current time as the server writes it: ISO-8601, UTC, milliseconds.
    QString nowText() const { return timestamp(now()); }
    static QString timestamp(const QDateTime &time);
    // Whether a time the server wrote lies at least that many seconds back (an unreadable
    // one counts as long past).
    bool isOlderThan(const QJsonValue &timestamp, qint64 seconds) const;
};

} // namespace kelza::devserver
