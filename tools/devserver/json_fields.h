#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace kelza::devserver {

// The short name the demo builders give a JSON object.
using Json = QJsonObject;

// The whole number under `key`, 0 when it is missing or no number.
inline qint64 intOf(const QJsonObject &object, const QString &key)
{
    return object.value(key).toInteger();
}

// The text, or null when it is empty.
inline QJsonValue orNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

} // namespace kelza::devserver
