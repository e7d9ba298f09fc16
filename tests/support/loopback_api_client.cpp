#include "support/loopback_api_client.h"

#include "support/loopback_server.h"
#include "support/refused_port.h"

namespace kelza::test {

std::shared_ptr<ApiClient> loopbackApiClient(const LoopbackServer &server, std::shared_ptr<CredentialStore> credentials,
                                             std::shared_ptr<Sleeper> sleeper)
{
    return std::make_shared<ApiClient>(std::move(credentials), std::move(sleeper),
                                       ApiClientOptions{server.url(QStringLiteral("/api")).toString()});
}

std::shared_ptr<ApiClient> refusedApiClient(std::shared_ptr<CredentialStore> credentials,
                                            std::shared_ptr<Sleeper> sleeper)
{
    return std::make_shared<ApiClient>(std::move(credentials), std::move(sleeper),
                                       ApiClientOptions{QStringLiteral("http://127.0.0.1:%1/api").arg(refusedPort())});
}

} // namespace kelza::test
