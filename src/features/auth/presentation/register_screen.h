#pragma once

#include "features/auth/data/auth_repository.h"
#include "platform/screen/page.h"
#include "platform/ui/screen_action.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;

namespace kelza {

class AuthNotifier;
class ProviderContainer;

namespace ui {
class Button;
class CheckBox;
class Form;
class TextField;
} // namespace ui

// The sign-up page of "/register", in two steps. The form step registers a pending
// account and has a code sent to its telephone; the code step confirms that telephone,
// and only then is the account stored and signed in (the router's guard then leaves this
// page). Once an account is pending, the page stays on the code step.
class RegisterScreen : public ui::Page
{
    Q_OBJECT

public:
    static inline const QString termsMessage = QStringLiteral("Vous devez accepter les conditions d'utilisation.");

    explicit RegisterScreen(ProviderContainer &container, QWidget *parent = nullptr);

    bool isBusy() const { return m_action.isRunning() || m_resendAction.isRunning(); }
    bool showsCodeStep() const { return m_pending.has_value(); }

private:
    QWidget *buildFormStep();
    QWidget *buildCodeStep();
    void submit();
    void verify();
    void resend();
    void setBusy(bool busy);
    void setError(const QString &error);
    void setInformation(const QString &information);
    void holdPending(PendingRegistration pending);

    static QCoro::Task<> registerAccount(QPointer<RegisterScreen> self, std::shared_ptr<AuthRepository> repository,
                                         QString email, QString nom, QString password, QString prenoms,
                                         QString telephone);
    static QCoro::Task<> confirmCode(std::shared_ptr<AuthRepository> repository, std::shared_ptr<AuthNotifier> notifier,
                                     PendingRegistration pending, QString code);

    ProviderContainer &m_container;
    std::optional<PendingRegistration> m_pending;

    QWidget *m_formStep = nullptr;
    QWidget *m_codeStep = nullptr;
    ui::TextField *m_prenoms;
    ui::TextField *m_nom;
    ui::TextField *m_email;
    ui::TextField *m_telephone;
    ui::TextField *m_password;
    ui::TextField *m_confirmation;
    ui::CheckBox *m_terms;
    ui::Form *m_form;
    QLabel *m_information;
    ui::TextField *m_code;
    ui::Form *m_codeForm;
    ui::Button *m_resend;
    // Registering and verifying show every error; a new code shows only the server's refusals.
    ui::ScreenAction m_action;
    ui::ScreenAction m_resendAction;
};

} // namespace kelza
