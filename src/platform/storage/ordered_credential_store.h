#pragma once

#include "platform/storage/credential_store.h"

#include <memory>

namespace kelza {

// A credential store whose operations reach `store` one after the other, in the order they
// were asked: each starts once the one asked before it has ended, well or not, whether or not
// anybody still waits for that one. A removal asked while a write waits for the user (a
// keyring that first asks a question) therefore comes after that write, whatever its answer.
//
// An operation that goes on after this object is gone still reaches `store`, which must
// outlive every operation asked.
class OrderedCredentialStore final : public CredentialStore
{
public:
    explicit OrderedCredentialStore(CredentialStore &store);
    ~OrderedCredentialStore() override;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    // The line the operations wait in (shared with those still going).
    struct Line;

private:
    CredentialStore &m_store;
    std::shared_ptr<Line> m_line;
};

} // namespace kelza
