#pragma once

#include "platform/providers/provider.h"

#include <memory>

namespace kelza {

class CredentialStore;
class PreferencesStore;

// The protected credential store of the run (tests override it with an in-memory one).
extern const Provider<std::shared_ptr<CredentialStore>> credentialStoreProvider;

// The preferences of the run (tests override it with an in-memory one).
extern const Provider<std::shared_ptr<PreferencesStore>> preferencesStoreProvider;

} // namespace kelza
