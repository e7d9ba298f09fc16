#include "features/auth/presentation/forgot_password_screen.h"

#include "core/constants/app_theme.h"
#include "core/constants/text_limits.h"
#include "features/auth/application/auth_providers.h"
#include "features/auth/data/auth_repository.h"
#include "features/auth/presentation/widgets/form_validation.h"
#include "features/auth/presentation/widgets/message_line.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme_manager.h"

#include <QLineEdit>

namespace kelza {

ForgotPasswordScreen::ForgotPasswordScreen(ProviderContainer &container, QWidget *parent)
    : ui::Page(container, parent)
    , m_container(container)
    , m_identifier(new ui::TextField(QStringLiteral("Email ou téléphone")))
    , m_code(new ui::TextField(QStringLiteral("Code de vérification")))
    , m_newPassword(new ui::TextField(QStringLiteral("Nouveau mot de passe")))
    , m_information(new MessageLine([](const ui::ThemeData &t) { return t.status.success; }))
    , m_form(new ui::Form)
    , m_action(this,
               {.setBusy = [this](bool busy) { m_form->setBusy(busy); },
                .showError = [this](const QString &error) { m_form->setError(error); },
                .showFieldErrors = [this](const QString &message,
                                          const FieldErrors &errors) { m_form->showServerErrors(message, errors); },
                .showUnexpected = false})
{
    m_identifier->setMaxLength(text_limits::email);
    m_code->setMaxLength(text_limits::code);
    m_newPassword->setMaxLength(text_limits::password);
    m_newPassword->lineEdit()->setEchoMode(QLineEdit::Password);
    m_code->setVisible(false);
    m_newPassword->setVisible(false);

    m_form->addField(m_identifier);
    m_form->addField(m_code, &field_checks::requiredTrimmed);
    m_form->addField(m_newPassword, &field_checks::minimumSix);
    m_form->setServerField(QStringLiteral("email_ou_telephone"), m_identifier);
    m_form->setServerField(QStringLiteral("otp"), m_code);
    m_form->setServerField(QStringLiteral("new_password"), m_newPassword);
    m_form->addRow(m_information);
    m_form->setSubmitButton(new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Envoyer le code")));

    setTitle(QStringLiteral("Mot de passe oublié"));
    setMaxWidth(AppBreakpoints::formMaxWidth);
    setCentred(true);
    addSection(m_form);

    connect(m_form, &ui::Form::submitted, this, &ForgotPasswordScreen::runAction);
}

void ForgotPasswordScreen::runAction()
{
    if (m_action.isRunning())
        return;
    if (m_codeSent)
        resetPassword();
    else
        sendCode();
}

void ForgotPasswordScreen::sendCode()
{
    const QString identifier = m_identifier->text().trimmed();
    if (identifier.isEmpty()) {
        m_form->setError(QStringLiteral("Renseignez votre email ou téléphone."));
        return;
    }
    // The code the server may return is never shown.
    m_action.run(m_container.read(authRepositoryProvider)->forgotPassword(identifier),
                 [this](const std::optional<QString> &) { showCodeStep(); });
}

void ForgotPasswordScreen::resetPassword()
{
    m_action.run(m_container.read(authRepositoryProvider)
                     ->resetPassword(m_identifier->text().trimmed(), m_newPassword->text(), m_code->text().trimmed()),
                 [this] {
                     // The snack bar belongs to the window, so it stays on the sign-in page below.
                     ui::showSnack(this, QStringLiteral("Mot de passe réinitialisé, vous pouvez vous connecter."));
                     finish();
                 });
}

void ForgotPasswordScreen::showCodeStep()
{
    m_codeSent = true;
    ui::Form::setLocked(m_identifier, true);
    m_code->setVisible(true);
    m_newPassword->setVisible(true);
    m_information->setMessage(QStringLiteral("Un code de vérification vous a été envoyé."));
    m_form->submitButton()->setText(QStringLiteral("Réinitialiser le mot de passe"));
    m_form->focusFirstField();
}

void ForgotPasswordScreen::finish()
{
    Navigation(m_container).pop();
}

} // namespace kelza
