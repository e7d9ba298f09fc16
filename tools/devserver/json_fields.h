#pragma once

#include <QJsonObject>
#include <QString>

namespace kelza::devserver {

// The whole number under `key`, 0 when it is missing or no number.
inline qint64 intOf(const QJsonObject &object, const QString &key)
{
    return object.value(key).toInteger();
}

} // namespace kelza::devserver
