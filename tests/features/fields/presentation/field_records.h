#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace kelza::test {

// A cached field: its id, name and owner, then `extra` (members without braces).
inline QByteArray fieldJson(qint64 id, const QString &name, qint64 ownerId, const QByteArray &extra = {})
{
    QByteArray json = "{\"id\": " + QByteArray::number(id) + ", \"id_utilisateur\": " + QByteArray::number(ownerId) +
        ", \"nom_terrain\": \"" + name.toUtf8() + "\"";
    if (!extra.isEmpty())
        json += ", " + extra;
    return json + "}";
}

} // namespace kelza::test
