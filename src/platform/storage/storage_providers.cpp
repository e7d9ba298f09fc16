#include "platform/storage/storage_providers.h"

#include "platform/providers/provider_container.h"
#include "platform/storage/keychain_credential_store.h"
#include "platform/storage/settings_preferences_store.h"
#include "platform/system/first_frame.h"

namespace kelza {

const Provider<std::shared_ptr<CredentialStore>> credentialStoreProvider{
    [](Ref &ref) -> std::shared_ptr<CredentialStore> {
        return std::make_shared<KeychainCredentialStore>(ref.watch(firstFrameProvider));
    }};

const Provider<std::shared_ptr<PreferencesStore>> preferencesStoreProvider{
    [](Ref &) -> std::shared_ptr<PreferencesStore> { return std::make_shared<SettingsPreferencesStore>(); }};

} // namespace kelza
