#pragma once

#include "platform/storage/credential_store.h"

#include <QHash>

namespace kelza::test {

// A credential store in memory. When failing, every operation throws
// CredentialStoreError, as an unavailable keychain does.
class InMemoryCredentialStore final : public CredentialStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    void setFailing(bool failing) { m_failing = failing; }
    QHash<QString, QString> entries() const { return m_entries; }
    void setEntry(const QString &key, const QString &value) { m_entries.insert(key, value); }

private:
    void throwIfFailing() const;

    QHash<QString, QString> m_entries;
    bool m_failing = false;
};

} // namespace kelza::test
