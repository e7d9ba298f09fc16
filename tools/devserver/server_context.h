#pragma once

#include "json_store.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace kelza::devserver {

// What every group of endpoints shares: the records, the clock and the console.
struct ServerContext
{
    JsonStore &store;
    std::function<QDateTime()> now; // UTC
    std::function<void(const QString &)> console; // the server's console lines

    // The current time as the server writes it: ISO-8601, UTC, milliseconds.
    QString nowText() const { return timestamp(now()); }
    static QString timestamp(const QDateTime &time);
    // Writes the records after a change.
    void commit() const;
};

} // namespace kelza::devserver
