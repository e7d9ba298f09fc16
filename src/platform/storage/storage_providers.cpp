#include "platform/storage/storage_providers.h"

#include "platform/storage/keychain_credential_store.h"
#include "platform/storage/settings_preferences_store.h"

namespace kelza {

const Provider<std::shared_ptr<CredentialStore>> credentialStoreProvider{
    [](Ref &) -> std::shared_ptr<CredentialStore> { return std::make_shared<KeychainCredentialStore>(); }};

const Provider<std::shared_ptr<PreferencesStore>> preferencesStoreProvider{
    [](Ref &) -> std::shared_ptr<PreferencesStore> { return std::make_shared<SettingsPreferencesStore>(); }};

} // namespace kelza
