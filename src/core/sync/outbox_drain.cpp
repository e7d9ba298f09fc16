#include "core/sync/outbox_drain.h"

#include "core/database/app_database.h"
#include "core/database/database_batch.h"
#include "core/network/api_client.h"
#include "platform/http/transport_error.h"
#include "platform/json/json_codec.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelza {

namespace {

// A 4xx answer is the server's refusal of the operation itself, except for the
// statuses that say "not now": without a valid session (401), too slow (408) or too
// many requests (429), replaying later may succeed, so the operation is kept.
bool refusedForGood(const http::TransportError &error)
{
    if (!error.response())
        return false;
    const int status = error.response()->statusCode;
    return status >= 400 && status <= 499 && status != 401 && status != 408 && status != 429;
}

QString failureText(const http::TransportError &error)
{
    const std::optional<QString> &message = error.message();
    return message && !message->isEmpty() ? *message : QStringLiteral("Erreur réseau");
}

// Every replay of a row carries the key it was queued with: a server that applied the
// write already (the answer was lost, or the client stopped before removing the row)
// answers the repeat without applying it again.
http::Headers replayHeaders(const PendingOperation &operation)
{
    http::Headers headers;
    if (!operation.idempotencyKey.isEmpty())
        headers.set("Idempotency-Key", operation.idempotencyKey.toLatin1());
    return headers;
}

// The operation is done with: its row leaves the outbox, and for a create the optimistic
// copy cached under its temporary key goes too (the pull brings the server's record).
DatabaseBatch settle(const PendingOperation &operation)
{
    DatabaseBatch batch;
    batch.removeOperation(operation.id);
    if (operation.operation == QLatin1String("create") && operation.localEntityId &&
        operation.localEntityId->startsWith(QLatin1String("local_")))
        batch.removeEntity(operation.entityType, *operation.localEntityId);
    return batch;
}

} // namespace

OutboxDrain::OutboxDrain(AppDatabase &db, ApiClient &api)
    : m_db(db)
    , m_api(api)
{ }

QCoro::Task<> OutboxDrain::run()
{
    auto reading = m_db.pendingOps();
    const QList<PendingOperation> operations = co_await reading;
    for (const PendingOperation &operation : operations) {
        auto replaying = replay(operation);
        co_await replaying;
    }
}

QCoro::Task<> OutboxDrain::replay(PendingOperation operation)
{
    std::optional<boost::json::value> body;
    if (operation.payload)
        body = json::parseJson(*operation.payload);

    std::optional<http::TransportError> failure;
    try {
        auto sending = m_api.request<boost::json::value>(operation.endpoint, std::move(body),
                                                         operation.method.toLatin1(), replayHeaders(operation));
        co_await sending;
    } catch (const http::TransportError &error) {
        failure = error;
    }

    if (failure && !refusedForGood(*failure)) {
        auto recording = m_db.recordOperationFailure(operation.id, failureText(*failure));
        co_await recording;
        throw *failure;
    }
    auto settling = m_db.write(settle(operation));
    co_await settling;
    if (!failure)
        ++m_delivered;
}

} // namespace kelza
