#pragma once

#include "core/database/database_rows.h"

#include <QCoro/QCoroTask>

namespace kelza {

class ApiClient;
class AppDatabase;

// Replays the outbox, oldest operation first, each with the Idempotency-Key it was
// queued with. A replayed operation leaves the outbox; so does one the server refuses
// for good (a 4xx answer), and the optimistic copy of a record created offline goes with
// either. An operation that could not be delivered
// (no answer, a 5xx, or 401, 408, 429, which a later run may get through) keeps its row,
// first in the queue, with its last_error, and ends the drain with its error.
class OutboxDrain
{
public:
    OutboxDrain(AppDatabase &db, ApiClient &api);

    // Reads the outbox once: operations queued meanwhile wait for the next drain.
    // Throws the error that stopped it.
    QCoro::Task<> run();
    // How many operations the server took so far (not those it refused for good).
    int delivered() const { return m_delivered; }

private:
    QCoro::Task<> replay(PendingOperation operation);

    AppDatabase &m_db;
    ApiClient &m_api;
    int m_delivered = 0;
};

} // namespace kelza
