#pragma once

#include "platform/screen/page.h"
#include "platform/ui/screen_action.h"

#include <QWidget>

namespace kelza {

class MessageLine;
class ProviderContainer;

namespace ui {
class Form;
class TextField;
} // namespace ui

// The password recovery page of "/forgot-password": first a code is sent for an e-mail
// address or telephone number, then that code and a new password reset the password and
// the page closes, leaving a snack bar on the sign-in page below. Nothing is stored and
// the sign-in state does not change.
class ForgotPasswordScreen : public ui::Page
{
    Q_OBJECT

public:
    explicit ForgotPasswordScreen(ProviderContainer &container, QWidget *parent = nullptr);

    bool isBusy() const { return m_action.isRunning(); }
    bool codeSent() const { return m_codeSent; }

private:
    void runAction();
    void sendCode();
    void resetPassword();
    void showCodeStep();
    void finish();

    ProviderContainer &m_container;
    bool m_codeSent = false;
    ui::TextField *m_identifier;
    ui::TextField *m_code;
    ui::TextField *m_newPassword;
    MessageLine *m_information;
    ui::Form *m_form;
    // Errors other than the server's refusals are not shown.
    ui::ScreenAction m_action;
};

} // namespace kelza
