#pragma once

#include "platform/storage/preferences_store.h"

#include <QSettings>

namespace kelza {

// Preferences kept by QSettings: the platform's native format at the
// application's own place, or an INI file at a given path. The file (it holds the
// account's e-mail and telephone) is readable by its owner only, its folder too when the
// store creates it; an existing file is given that mode when the store is made.
class SettingsPreferencesStore final : public PreferencesStore
{
public:
    SettingsPreferencesStore();
    explicit SettingsPreferencesStore(const QString &iniFilePath);

    std::optional<QString> value(const QString &key) const override;
    void setValue(const QString &key, const QString &value) override;
    void remove(const QString &key) override;
    QStringList keys() const override;

private:
    void restrictAccess();

    QSettings m_settings;
};

} // namespace kelza
