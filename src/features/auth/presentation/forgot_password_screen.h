#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace kelza {

class AuthRepository;
class MessageLine;
class ProviderContainer;

namespace ui {
class Button;
class TextField;
} // namespace ui

// The password recovery page of "/forgot-password": first a code is sent for an e-mail
// address or telephone number, then that code and a new password reset the password and
// the page closes, leaving a snack bar on the sign-in page below. Nothing is stored and
// the sign-in state does not change.
class ForgotPasswordScreen : public QWidget
{
    Q_OBJECT

public:
    explicit ForgotPasswordScreen(ProviderContainer &container, QWidget *parent = nullptr);

    bool isBusy() const { return m_busy; }
    bool codeSent() const { return m_codeSent; }

private:
    void runAction();
    void sendCode();
    void resetPassword();
    void showCodeStep();
    void setBusy(bool busy);
    void setError(const QString &error);
    void finish();

    static QCoro::Task<> requestCode(QPointer<ForgotPasswordScreen> self, std::shared_ptr<AuthRepository> repository,
                                     QString identifier);
    static QCoro::Task<> sendReset(QPointer<ForgotPasswordScreen> self, std::shared_ptr<AuthRepository> repository,
                                   QString identifier, QString newPassword, QString code);

    ProviderContainer &m_container;
    bool m_busy = false;
    bool m_codeSent = false;
    ui::TextField *m_identifier;
    ui::TextField *m_code;
    ui::TextField *m_newPassword;
    MessageLine *m_information;
    MessageLine *m_error;
    ui::Button *m_action;
};

} // namespace kelza
