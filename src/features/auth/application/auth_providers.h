#pragma once

#include "features/auth/application/auth_notifier.h"
#include "platform/providers/provider.h"
#include "platform/providers/state_notifier_provider.h"

#include <memory>

namespace kelza {

class AccountOwnership;
class AuthRepository;

extern const Provider<std::shared_ptr<AccountOwnership>> accountOwnershipProvider;

extern const Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider;

// The sign-in state. Its listener on the client's unauthorized signal is in place
// before the restore of the stored sign-in sends anything, so an HTTP 401 to the
// start-up check already signs the user out.
std::shared_ptr<AuthNotifier> makeAuthNotifier(Ref &ref);

extern const StateNotifierProvider<AuthNotifier> authNotifierProvider;

} // namespace kelza
