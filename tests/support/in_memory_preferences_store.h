#pragma once

#include "platform/storage/preferences_store.h"

#include <QMap>

namespace kelza::test {

class InMemoryPreferencesStore final : public PreferencesStore
{
public:
    std::optional<QString> value(const QString &key) const override;
    void setValue(const QString &key, const QString &value) override;
    void remove(const QString &key) override;
    QStringList keys() const override;

private:
    QMap<QString, QString> m_values;
};

} // namespace kelza::test
