#pragma once

#include "http_message.h"
#include "server_context.h"

#include <optional>

namespace kelza::devserver {

// The answers to writes sent with an "Idempotency-Key" header, kept 24 hours per user
// with the records: the same key again gets the first answer (status and body) and the
// write is not carried out twice. A key sent again with another request is refused.
// Answers that may change on a retry (server failures, 401, 429) are not kept.
class IdempotencyKeys
{
public:
    static constexpr qint64 lifetimeSeconds = 24 * 60 * 60;
    static constexpr qsizetype longestKey = 255;

    explicit IdempotencyKeys(ServerContext &context)
        : m_context(context)
    { }

    static bool carriesKey(const HttpRequest &request);

    // The answer to give instead of carrying the request out: the kept one, or the
    // refusal of a malformed key or of a key kept for another request. None: carry it
    // out, then remember() the answer.
    std::optional<HttpResponse> recall(const HttpRequest &request, const QString &apiPath, qint64 userId) const;
    void remember(const HttpRequest &request, const QString &apiPath, qint64 userId, const HttpResponse &response);
    // Forgets the answers older than the lifetime.
    void purge();

private:
    std::optional<QJsonObject> find(const QString &key, qint64 userId) const;

    ServerContext &m_context;
};

} // namespace kelza::devserver
