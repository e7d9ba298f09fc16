#include "platform/storage/settings_preferences_store.h"

#include "platform/storage/owner_only_files.h"

#include <QLoggingCategory>

namespace kelza {

namespace {

Q_LOGGING_CATEGORY(lcPreferences, "kelza.preferences")

} // namespace

SettingsPreferencesStore::SettingsPreferencesStore()
    : m_settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KELZA"), QStringLiteral("KELZA"))
{
    restrictAccess();
}

SettingsPreferencesStore::SettingsPreferencesStore(const QString &iniFilePath)
    : m_settings(iniFilePath, QSettings::IniFormat)
{
    restrictAccess();
}

void SettingsPreferencesStore::restrictAccess()
{
    // On Windows the native format is the registry: its "file name" is a key path.
    const QString path = m_settings.fileName();
    if (path.startsWith(QLatin1Char('\\')))
        return;
    // Made now, owner-only, the file keeps its mode through every later save.
    if (!owner_only_files::prepareFile(path))
        qCWarning(lcPreferences) << "the preferences file cannot be made readable by its owner only";
}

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
