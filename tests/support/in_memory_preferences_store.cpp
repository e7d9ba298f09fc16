#include "support/in_memory_preferences_store.h"

namespace kelza::test {

std::optional<QString> InMemoryPreferencesStore::value(const QString &key) const
{
    const auto found = m_values.constFind(key);
    return found == m_values.cend() ? std::nullopt : std::optional<QString>(*found);
}

void InMemoryPreferencesStore::setValue(const QString &key, const QString &value)
{
    m_values.insert(key, value);
}

void InMemoryPreferencesStore::remove(const QString &key)
{
    m_values.remove(key);
}

QStringList InMemoryPreferencesStore::keys() const
{
    return m_values.keys();
}

} // namespace kelza::test
