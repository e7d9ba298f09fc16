#include "server_context.h"

namespace kelza::devserver {

QString ServerContext::timestamp(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

bool ServerContext::isOlderThan(const QJsonValue &timestamp, qint64 seconds) const
{
    const QDateTime time = QDateTime::fromString(timestamp.toString(), Qt::ISODateWithMs);
    return !time.isValid() || time.secsTo(now()) >= seconds;
}

} // namespace kelza::devserver
