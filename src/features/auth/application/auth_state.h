#pragma once

#include "features/auth/data/models/app_user.h"

#include <QtGlobal>

#include <memory>

namespace kelza {

// Whether somebody is signed in, and who. Exactly three cases; states are held as
// shared pointers and compared by identity: AuthUnknown and AuthUnauthenticated
// are one shared object each, every AuthAuthenticated is a new one.
class AuthState
{
public:
    virtual ~AuthState() = default;

protected:
    AuthState() = default;
};

using AuthStatePtr = std::shared_ptr<const AuthState>;

// From start-up until the check of the stored sign-in has ended.
class AuthUnknown final : public AuthState
{
public:
    static AuthStatePtr instance();
};

class AuthAuthenticated final : public AuthState
{
public:
    explicit AuthAuthenticated(AppUser user);
    static AuthStatePtr make(AppUser user);

    const AppUser user;
};

class AuthUnauthenticated final : public AuthState
{
public:
    static AuthStatePtr instance();
};

bool isAuthUnknown(const AuthStatePtr &state);
// The signed-in user, or null unless the state is AuthAuthenticated.
const AppUser *signedInUser(const AuthStatePtr &state);
// The signed-in user's id, -1 (which matches no record) otherwise.
qint64 currentUserId(const AuthStatePtr &state);

// The permission terms, none of which holds unless somebody is signed in.
bool isAdministrator(const AuthStatePtr &state);
bool isManager(const AuthStatePtr &state);
bool isOwner(const AuthStatePtr &state, qint64 recordOwnerId);

} // namespace kelza
