#pragma once

#include "features/auth/application/auth_state.h"

#include <QtGlobal>

#include <optional>

namespace kelza {

// Whose own pages the people feature shows: the signed-in user's id, 0 when nobody is
// signed in, and none while the stored sign-in is still being confirmed.
inline std::optional<qint64> signedInMemberId(const AuthStatePtr &state)
{
    if (isAuthUnknown(state))
        return std::nullopt;
    const AppUser *user = signedInUser(state);
    return user ? user->id : 0;
}

} // namespace kelza
