#include "features/auth/application/auth_state.h"

namespace kelza {

AuthStatePtr AuthUnknown::instance()
{
    static const AuthStatePtr shared = std::make_shared<const AuthUnknown>();
    return shared;
}

AuthAuthenticated::AuthAuthenticated(AppUser user)
    : user(std::move(user))
{ }

AuthStatePtr AuthAuthenticated::make(AppUser user)
{
    return std::make_shared<const AuthAuthenticated>(std::move(user));
}

AuthStatePtr AuthUnauthenticated::instance()
{
    static const AuthStatePtr shared = std::make_shared<const AuthUnauthenticated>();
    return shared;
}

bool isAuthUnknown(const AuthStatePtr &state)
{
    return dynamic_cast<const AuthUnknown *>(state.get()) != nullptr;
}

const AppUser *signedInUser(const AuthStatePtr &state)
{
    const auto *authenticated = dynamic_cast<const AuthAuthenticated *>(state.get());
    return authenticated ? &authenticated->user : nullptr;
}

qint64 currentUserId(const AuthStatePtr &state)
{
    const AppUser *user = signedInUser(state);
    return user ? user->id : -1;
}

bool isAdministrator(const AuthStatePtr &state)
{
    const AppUser *user = signedInUser(state);
    return user && user->isAdmin;
}

bool isManager(const AuthStatePtr &state)
{
    const AppUser *user = signedInUser(state);
    return user && user->isManager();
}

bool isOwner(const AuthStatePtr &state, qint64 recordOwnerId)
{
    const AppUser *user = signedInUser(state);
    return user && user->id == recordOwnerId;
}

} // namespace kelza
