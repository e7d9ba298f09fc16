#include "platform/storage/settings_preferences_store.h"

namespace kelza {

SettingsPreferencesStore::SettingsPreferencesStore()
    : m_settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KELZA"), QStringLiteral("KELZA"))
{ }

SettingsPreferencesStore::SettingsPreferencesStore(const QString &iniFilePath)
    : m_settings(iniFilePath, QSettings::IniFormat)
{ }

std::optional<QString> SettingsPreferencesStore::value(const QString &key) const
{
    if (!m_settings.contains(key))
        return std::nullopt;
    return m_settings.value(key).toString();
}

void SettingsPreferencesStore::setValue(const QString &key, const QString &value)
{
    m_settings.setValue(key, value);
    m_settings.sync();
}

void SettingsPreferencesStore::remove(const QString &key)
{
    m_settings.remove(key);
    m_settings.sync();
}

QStringList SettingsPreferencesStore::keys() const
{
    QStringList keys = m_settings.allKeys();
    keys.sort();
    return keys;
}

} // namespace kelza
