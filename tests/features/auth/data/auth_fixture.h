#pragma once

#include "core/network/api_client.h"
#include "features/auth/data/auth_repository.h"
#include "support/in_memory_credential_store.h"
#include "support/in_memory_preferences_store.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"

#include <memory>

namespace kelza::test {

inline constexpr char kStoredUser[] =
    R"({"id":7,"nom":"Koné","prenoms":"Awa","email":"awa@club.fr","telephone":"0700000000","statut":3})";

// A client, its stores and a repository over a loopback server (or over a port
// where nothing listens, for "no network").
struct AuthFixture
{
    explicit AuthFixture(bool online = true)
    {
        client = online ? loopbackApiClient(server, credentials) : refusedApiClient(credentials);
        repository = std::make_unique<AuthRepository>(*client, *credentials, preferences, nullptr);
    }

    void storeSignIn()
    {
        credentials->setEntry(AuthRepository::tokenKey, QStringLiteral("stored-token"));
        preferences.setValue(AuthRepository::userKey, QString::fromUtf8(kStoredUser));
    }

    LoopbackServer server;
    std::shared_ptr<InMemoryCredentialStore> credentials = std::make_shared<InMemoryCredentialStore>();
    InMemoryPreferencesStore preferences;
    std::shared_ptr<ApiClient> client;
    std::unique_ptr<AuthRepository> repository;
};

} // namespace kelza::test
