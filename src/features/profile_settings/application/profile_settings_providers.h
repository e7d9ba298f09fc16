#pragma once

#include "features/profile_settings/data/models/account_settings.h"
#include "platform/providers/providers.h"

#include <memory>

namespace kelza {

class ProfileRepository;

// Kept for the life of the container; it keeps the store and the client it uses alive.
extern const Provider<std::shared_ptr<ProfileRepository>> profileRepositoryProvider;

// The settings page's settings; read anew by each visit.
extern const FutureProvider<AccountSettings> accountSettingsProvider;

} // namespace kelza
