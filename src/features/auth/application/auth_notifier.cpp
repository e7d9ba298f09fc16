#include "features/auth/application/auth_notifier.h"

#include "features/auth/data/auth_repository.h"
#include "platform/async/detached_task.h"

namespace kelza {

AuthNotifier::AuthNotifier(AuthRepository &repository)
    : StateNotifier<AuthStatePtr>(AuthUnknown::instance())
    , m_repository(repository)
{ }

bool AuthNotifier::settleWhenNothingStored()
{
    if (isAuthUnknown(state()) && !m_repository.hasStoredUser())
        setState(AuthUnauthenticated::instance());
    return !isAuthUnknown(state());
}

std::optional<QString> AuthNotifier::takeUnkeptSignInNotice()
{
    if (m_unkeptNoticeGiven || !signedInUser(state()) || m_repository.keepsSignIn())
        return std::nullopt;
    m_unkeptNoticeGiven = true;
    return m_repository.keyringWasAsking() ? keyringAskingNotice : unkeptSignInNotice;
}

void AuthNotifier::startRestore()
{
    if (!isAuthUnknown(state()))
        return;
    startDetached(restore(weak_from_this(), &m_repository), "restore of the stored sign-in");
}

QCoro::Task<> AuthNotifier::restore(std::weak_ptr<AuthNotifier> self, AuthRepository *repository)
{
    const std::optional<AppUser> user = co_await repository->restoreSession();
    const auto notifier = self.lock();
    if (!notifier || !isAuthUnknown(notifier->state()))
        co_return;
    notifier->setState(user ? AuthAuthenticated::make(*user) : AuthUnauthenticated::instance());
}

QCoro::Task<> AuthNotifier::login(QString identifier, QString password)
{
    AppUser user = co_await m_repository.login(std::move(identifier), std::move(password));
    setState(AuthAuthenticated::make(std::move(user)));
}

QCoro::Task<> AuthNotifier::completeRegistration(AppUser user, QString token)
{
    AppUser stored = co_await m_repository.completeSession(std::move(user), std::move(token));
    setState(AuthAuthenticated::make(std::move(stored)));
}

void AuthNotifier::updateUser(const AppUser &user)
{
    if (currentUserId(state()) != user.id)
        return;
    setState(AuthAuthenticated::make(user));
    m_repository.updateCachedUser(user);
}

QCoro::Task<> AuthNotifier::logout()
{
    co_await m_repository.logout();
    setState(AuthUnauthenticated::instance());
}

void AuthNotifier::forceLogout()
{
    setState(AuthUnauthenticated::instance());
}

} // namespace kelza
