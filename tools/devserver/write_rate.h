#pragma once

#include "http_message.h"
#include "request_quota.h"
#include "router.h"

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

namespace kelza::devserver {

// How many writes of one kind an account may make within a window of time; and how many
// sign-ups of one kind everybody together may make in it, a third of them from one client
// address.
struct WriteLimit
{
    int count = 60;
    qint64 seconds = 60;

    int perAddress() const { return std::max(1, count / 3); }
};

// Bounds how fast the records and members that others read grow, by the routes as they
// were declared, so that a route added later is bounded as well. Each POST adds a record or
// a member: every route of that method is a kind of write, counted for each account on its
// own. A sign-up (Counted::asSignUp: a registration, a code confirming one) is also counted
// for the client address and for everybody, so that many accounts are not made faster than
// one account may write. A call past one of its shares of the window is answered 429 and
// counted for nothing; other requests go through untouched.
class WriteRate
{
public:
    WriteRate(std::function<QDateTime()> clock, WriteLimit limit);

    // The 429 answer when the call has had a share of its route's writes; none when it may
    // go on (it is then counted) or the route adds nothing.
    std::optional<HttpResponse> refuse(const RouteDeclaration &route, const ApiCall &call);

private:
    // The quota of one kind of write in `quotas`, made on its first use.
    RequestQuota &quotaOf(std::map<QString, RequestQuota> &quotas, const QString &kind, int count);

    std::function<QDateTime()> m_clock;
    WriteLimit m_limit;
    std::map<QString, RequestQuota> m_perAccount;
    std::map<QString, RequestQuota> m_signUpsPerAddress;
    std::map<QString, RequestQuota> m_signUps;
};

} // namespace kelza::devserver
