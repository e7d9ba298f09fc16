#include "features/auth/presentation/forgot_password_screen.h"

#include "core/constants/app_theme.h"
#include "core/network/failure.h"
#include "features/auth/application/auth_providers.h"
#include "features/auth/presentation/widgets/auth_app_bar.h"
#include "features/auth/presentation/widgets/centered_column.h"
#include "features/auth/presentation/widgets/form_validation.h"
#include "features/auth/presentation/widgets/message_line.h"
#include "platform/async/ui_task.h"
#include "platform/providers/provider_container.h"
#include "platform/ui/button.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/text_field.h"
#include "router/app_router.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <optional>

namespace kelza {

namespace {

constexpr int kSpacing = 14;

} // namespace

ForgotPasswordScreen::ForgotPasswordScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_identifier(new ui::TextField(QStringLiteral("Email ou téléphone")))
    , m_code(new ui::TextField(QStringLiteral("Code de vérification")))
    , m_newPassword(new ui::TextField(QStringLiteral("Nouveau mot de passe")))
    , m_information(new MessageLine([] { return AppColors::success; }))
    , m_error(MessageLine::error())
    , m_action(new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Envoyer le code")))
{
    m_newPassword->lineEdit()->setEchoMode(QLineEdit::Password);
    m_code->setVisible(false);
    m_newPassword->setVisible(false);

    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);
    for (QWidget *widget :
         std::initializer_list<QWidget *>{m_identifier, m_code, m_newPassword, m_information, m_error, m_action})
        column->addWidget(widget);

    auto *appBar = new AuthAppBar(QStringLiteral("Mot de passe oublié"));
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(appBar);
    page->addWidget(centeredColumn(form), 1);

    connect(appBar, &AuthAppBar::backRequested, this, &ForgotPasswordScreen::finish);
    connect(m_action, &QPushButton::clicked, this, &ForgotPasswordScreen::runAction);
}

void ForgotPasswordScreen::runAction()
{
    if (m_busy)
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
        setError(QStringLiteral("Renseignez votre email ou téléphone."));
        return;
    }
    setBusy(true);
    setError({});
    QPointer<ForgotPasswordScreen> self(this);
    // Errors other than a Failure are not shown.
    startUiTask(this, requestCode(self, m_container.read(authRepositoryProvider), identifier), {.clearBusy = [self] {
                    if (self)
                        self->setBusy(false);
                }});
}

void ForgotPasswordScreen::resetPassword()
{
    if (!validateFields({{m_code, &field_checks::requiredTrimmed}, {m_newPassword, &field_checks::minimumSix}}))
        return;
    setBusy(true);
    setError({});
    QPointer<ForgotPasswordScreen> self(this);
    startUiTask(this,
                sendReset(self, m_container.read(authRepositoryProvider), m_identifier->text().trimmed(),
                          m_newPassword->text(), m_code->text().trimmed()),
                {.clearBusy = [self] {
                    if (self)
                        self->setBusy(false);
                }});
}

QCoro::Task<> ForgotPasswordScreen::requestCode(QPointer<ForgotPasswordScreen> self,
                                                std::shared_ptr<AuthRepository> repository, QString identifier)
{
    std::optional<Failure> refused;
    try {
        // The code the server may return is never shown.
        co_await repository->forgotPassword(std::move(identifier));
        if (self)
            self->showCodeStep();
    } catch (const Failure &failure) {
        refused = failure;
    }
    if (!self)
        co_return;
    if (refused)
        self->setError(refused->message());
    self->setBusy(false);
}

QCoro::Task<> ForgotPasswordScreen::sendReset(QPointer<ForgotPasswordScreen> self,
                                              std::shared_ptr<AuthRepository> repository, QString identifier,
                                              QString newPassword, QString code)
{
    std::optional<Failure> refused;
    try {
        co_await repository->resetPassword(std::move(identifier), std::move(newPassword), std::move(code));
    } catch (const Failure &failure) {
        refused = failure;
    }
    if (!self)
        co_return;
    self->setBusy(false);
    if (refused) {
        self->setError(refused->message());
        co_return;
    }
    // The snack bar belongs to the window, so it stays on the sign-in page below.
    ui::showSnack(self, QStringLiteral("Mot de passe réinitialisé, vous pouvez vous connecter."));
    self->finish();
}

void ForgotPasswordScreen::showCodeStep()
{
    m_codeSent = true;
    m_identifier->setEnabled(false);
    m_code->setVisible(true);
    m_newPassword->setVisible(true);
    m_information->setMessage(QStringLiteral("Un code de vérification vous a été envoyé."));
    m_action->setText(QStringLiteral("Réinitialiser le mot de passe"));
}

void ForgotPasswordScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_action->setBusy(busy);
}

void ForgotPasswordScreen::setError(const QString &error)
{
    m_error->setMessage(error);
}

void ForgotPasswordScreen::finish()
{
    m_container.read(appRouterProvider)->pop();
}

} // namespace kelza
