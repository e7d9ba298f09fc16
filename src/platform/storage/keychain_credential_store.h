#pragma once

#include "platform/storage/credential_store.h"

#include <QString>

#include <memory>

namespace kelza {

class FirstFrame;

// The credential store of the desktop: the Secret Service (or KWallet) on Linux,
// the Windows Credential Store on Windows, through QtKeychain. Entries are kept
// under the service name. When no protected store can be reached every
// operation fails with CredentialStoreError: nothing is ever written in the
// clear instead. The desktop's store is first reached once `firstFrame` is shown: opening
// it loads its libraries and talks to its service, which the first frame never needs.
class KeychainCredentialStore final : public CredentialStore
{
public:
    explicit KeychainCredentialStore(std::shared_ptr<FirstFrame> firstFrame = {},
                                     QString service = QStringLiteral("KELZA"));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QCoro::Task<> firstFrameShown();

    std::shared_ptr<FirstFrame> m_firstFrame;
    QString m_service;
};

} // namespace kelza
