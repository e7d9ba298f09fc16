#pragma once

#include "platform/providers/provider.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/keychain_credential_store.h"
#include "platform/storage/preferences_store.h"
#include "platform/storage/settings_preferences_store.h"

#include <memory>

namespace kelza {

// The protected credential store of the run (tests override it with an in-memory one).
inline const Provider<std::shared_ptr<CredentialStore>> credentialStoreProvider{
    [](Ref &) -> std::shared_ptr<CredentialStore> { return std::make_shared<KeychainCredentialStore>(); }};

// The preferences of the run (tests override it with an in-memory one).
inline const Provider<std::shared_ptr<PreferencesStore>> preferencesStoreProvider{
    [](Ref &) -> std::shared_ptr<PreferencesStore> { return std::make_shared<SettingsPreferencesStore>(); }};

} // namespace kelza
