#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <stdexcept>

namespace kelza {

// A failure of the protected store itself (locked, unavailable, denied). Its
// text never contains a stored value.
class CredentialStoreError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The platform's protected store for secrets (the access token lives under
// "access_token"). Values never reach a log or an error text.
//
// read gives no value when nothing is stored under the key, and throws
// CredentialStoreError when the store cannot be used; write and remove throw
// CredentialStoreError on the same failures. Removing a missing key succeeds.
class CredentialStore
{
public:
    virtual ~CredentialStore() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
};

} // namespace kelza
