#include "write_rate.h"

#include "request_guard.h"

#include <QList>

#include <utility>

namespace kelza::devserver {

namespace {

// Whether the calls of the route are counted: a POST adds a record or a member.
bool adds(const RouteDeclaration &route)
{
    return route.method == "POST";
}

} // namespace

WriteRate::WriteRate(std::function<QDateTime()> clock, WriteLimit limit)
    : m_clock(std::move(clock))
    , m_limit(limit)
{ }

RequestQuota &WriteRate::quotaOf(std::map<QString, RequestQuota> &quotas, const QString &kind, int count)
{
    return quotas.try_emplace(kind, m_clock, count, m_limit.seconds).first->second;
}

std::optional<HttpResponse> WriteRate::refuse(const RouteDeclaration &route, const ApiCall &call)
{
    if (!adds(route))
        return std::nullopt;
    const QString kind = QString::fromLatin1(route.method) + QLatin1Char(' ') + route.pattern;
    // Each share the call takes: the quota and the key counted in it.
    QList<std::pair<RequestQuota *, QString>> shares;
    if (call.signedIn())
        shares.append({&quotaOf(m_perAccount, kind, m_limit.count), QString::number(call.userId())});
    if (route.counted == Counted::asSignUp) {
        shares.append({&quotaOf(m_signUpsPerAddress, kind, m_limit.perAddress()), clientAddress(call.request)});
        shares.append({&quotaOf(m_signUps, kind, m_limit.count), QString()});
    }
    for (const auto &[quota, key] : std::as_const(shares)) {
        if (!quota->allows(key))
            return HttpResponse::message(
                429, QStringLiteral("Trop d'envois en peu de temps : patientez un instant avant de réessayer."));
    }
    for (const auto &[quota, key] : std::as_const(shares))
        quota->count(key);
    return std::nullopt;
}

} // namespace kelza::devserver
