#pragma once

#include "http_message.h"
#include "request_quota.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace kelza::devserver {

// How many writes of one kind an account may make within a window of time.
struct WriteLimit
{
    int count = 60;
    qint64 seconds = 60;
};

// Bounds how fast one account adds to the lists that others read whole: private
// messages, group messages, comments, posts, groups and group members, each kind counted
// on its own. A write past its kind's share of the window is answered 429 and counted
// for nothing; other requests go through untouched.
class WriteRate
{
public:
    WriteRate(std::function<QDateTime()> clock, WriteLimit limit);

    // The 429 answer when the user has had the share of writes of the route's kind (the
    // route as it was declared: "POST" and "/conversations/{id}/messages"); none when the
    // write may go on (it is then counted) or the route is not bounded.
    std::optional<HttpResponse> refuse(const QByteArray &method, const QString &pattern, qint64 userId);

private:
    struct BoundedWrite
    {
        QByteArray method;
        QString pattern;
        RequestQuota quota;
    };

    std::vector<BoundedWrite> m_bounded;
};

} // namespace kelza::devserver
