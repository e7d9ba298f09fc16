#include "features/auth/application/auth_providers.h"

#include <QTimer>

namespace kelza {

std::shared_ptr<AuthNotifier> makeAuthNotifier(Ref &ref)
{
    auto notifier = std::make_shared<AuthNotifier>(*ref.watch(authRepositoryProvider));
    const std::shared_ptr<ApiClient> client = ref.watch(apiClientProvider);
    const auto listener = client->unauthorized().addListener([weak = std::weak_ptr(notifier)] {
        if (const auto notifier = weak.lock())
            notifier->forceLogout();
    });
    ref.onDispose([client, listener] { client->unauthorized().removeListener(listener); });
    // The first state anyone reads is AuthUnknown, even with a store that answers at once.
    QTimer::singleShot(0, [weak = std::weak_ptr(notifier)] {
        if (const auto notifier = weak.lock())
            notifier->startRestore();
    });
    return notifier;
}

} // namespace kelza
