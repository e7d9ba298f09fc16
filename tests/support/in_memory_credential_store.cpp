#include "support/in_memory_credential_store.h"

namespace kelza::test {

QCoro::Task<std::optional<QString>> InMemoryCredentialStore::read(QString key)
{
    throwIfFailing();
    const auto found = m_entries.constFind(key);
    co_return found == m_entries.cend() ? std::nullopt : std::optional<QString>(*found);
}

QCoro::Task<> InMemoryCredentialStore::write(QString key, QString value)
{
    throwIfFailing();
    m_entries.insert(key, value);
    co_return;
}

QCoro::Task<> InMemoryCredentialStore::remove(QString key)
{
    throwIfFailing();
    m_entries.remove(key);
    co_return;
}

void InMemoryCredentialStore::throwIfFailing() const
{
    if (m_failing)
        throw CredentialStoreError("credential store unavailable");
}

} // namespace kelza::test
