#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kelza {

// A persistent key-value store of plain text preferences ("current_user_json",
// "messages_last_notified_id", "notifications_last_notified_id"). Never holds
// a secret. Writes are visible to the next read at once.
class PreferencesStore
{
public:
    virtual ~PreferencesStore() = default;
    virtual std::optional<QString> value(const QString &key) const = 0;
    virtual void setValue(const QString &key, const QString &value) = 0;
    // Removing a missing key does nothing.
    virtual void remove(const QString &key) = 0;
    // Every stored key, sorted.
    virtual QStringList keys() const = 0;
};

} // namespace kelza
