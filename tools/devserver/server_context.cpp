#include "server_context.h"

namespace kelza::devserver {

QString ServerContext::timestamp(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

void ServerContext::commit() const
{
    if (!store.save())
        console(QStringLiteral("Attention : impossible d'écrire les données sur le disque."));
}

} // namespace kelza::devserver
