#pragma once

#include "platform/storage/credential_store.h"

#include <QString>

namespace kelza {

// The credential store of the desktop: the Secret Service (or KWallet) on Linux,
// the Windows Credential Store on Windows, through QtKeychain. Entries are kept
// under the service name. When no protected store can be reached every
// operation fails with CredentialStoreError: nothing is ever written in the
// clear instead.
class KeychainCredentialStore final : public CredentialStore
{
public:
    explicit KeychainCredentialStore(QString service = QStringLiteral("KELZA"));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString m_service;
};

} // namespace kelza
