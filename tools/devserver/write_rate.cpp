#include "write_rate.h"

namespace kelza::devserver {

WriteRate::WriteRate(std::function<QDateTime()> clock, WriteLimit limit)
{
    const char *const bounded[] = {"/messages",      "/conversations/{id}/messages", "/news/{id}/comments", "/news",
                                   "/conversations", "/conversations/{id}/users"};
    for (const char *pattern : bounded)
        m_bounded.push_back({"POST", QString::fromLatin1(pattern), RequestQuota(clock, limit.count, limit.seconds)});
}

std::optional<HttpResponse> WriteRate::refuse(const QByteArray &method, const QString &pattern, qint64 userId)
{
    for (BoundedWrite &write : m_bounded) {
        if (write.method != method || write.pattern != pattern)
            continue;
        if (write.quota.take(userId))
            return std::nullopt;
        return HttpResponse::message(
            429, QStringLiteral("Trop d'envois en peu de temps : patientez un instant avant de réessayer."));
    }
    return std::nullopt;
}

} // namespace kelza::devserver
