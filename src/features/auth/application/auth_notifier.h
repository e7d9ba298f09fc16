#pragma once

#include "features/auth/application/auth_state.h"
#include "platform/providers/state_notifier.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace kelza {

class AuthRepository;

// Holds the sign-in state. Starts AuthUnknown; restore() applies the stored
// sign-in only while the state is still AuthUnknown, so a forced sign-out that
// arrives meanwhile (an HTTP 401 to the start-up check) stands.
class AuthNotifier final
    : public StateNotifier<AuthStatePtr>
    , public std::enable_shared_from_this<AuthNotifier>
{
public:
    // Told once per run, when a sign-in could not be kept by the credential store.
    static inline const QString unkeptSignInNotice =
        QStringLiteral("Connexion non mémorisée : aucun trousseau disponible sur ce poste.");
    // The same, when the keyring had not answered in time (it is asking the user a question).
    static inline const QString keyringAskingNotice =
        QStringLiteral("Connexion non mémorisée pour l'instant : le trousseau attend votre réponse.");

    explicit AuthNotifier(AuthRepository &repository);

    // When no sign-in is stored the state is known without asking anyone: applies
    // AuthUnauthenticated at once (start-up, before the first frame). Returns
    // whether the state is now known.
    bool settleWhenNothingStored();

    // Once, the first time the signed-in user's sign-in is not kept (no credential store, or
    // one still asking the user): what the caller tells the user.
    std::optional<QString> takeUnkeptSignInNotice();

    // Starts the restore of the stored sign-in without waiting for it.
    void startRestore();

    // On failure the state is unchanged and the Failure reaches the caller.
    QCoro::Task<> login(QString identifier, QString password);
    QCoro::Task<> completeRegistration(AppUser user, QString token);
    // Replaces the signed-in user after a profile or contact change. Applied only
    // while the same user is signed in: a late answer after a sign-out is ignored.
    void updateUser(const AppUser &user);
    QCoro::Task<> logout();
    void forceLogout();

private:
    static QCoro::Task<> restore(std::weak_ptr<AuthNotifier> self, AuthRepository *repository);

    AuthRepository &m_repository;
    bool m_unkeptNoticeGiven = false;
};

} // namespace kelza
