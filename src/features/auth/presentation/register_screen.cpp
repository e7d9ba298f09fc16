#include "features/auth/presentation/register_screen.h"

#include "core/network/failure.h"
#include "features/auth/application/auth_providers.h"
#include "features/auth/presentation/widgets/auth_app_bar.h"
#include "features/auth/presentation/widgets/centered_column.h"
#include "features/auth/presentation/widgets/form_validation.h"
#include "features/auth/presentation/widgets/icon_badge.h"
#include "features/auth/presentation/widgets/message_line.h"
#include "features/auth/presentation/widgets/obscure_toggle.h"
#include "platform/async/ui_task.h"
#include "platform/providers/provider_container.h"
#include "platform/ui/button.h"
#include "platform/ui/selection_controls.h"
#include "platform/ui/text_field.h"
#include "router/app_router.h"
#include "shared/widgets/themed_label.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kCodeLength = 6;
constexpr int kSpacing = 14;
constexpr int kBadgeSize = 72;
constexpr int kCodeFontSize = 22;

const QString kFormTitle = QStringLiteral("Créer un compte");
const QString kCodeTitle = QStringLiteral("Vérification du téléphone");

QString validEmail(const QString &text)
{
    return text.contains(QLatin1Char('@')) ? QString() : QStringLiteral("Email invalide");
}

QString defaultInformation()
{
    return QStringLiteral("Un code vous a été envoyé.");
}

ThemedLabel *centred(ThemedLabel *label)
{
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

RegisterScreen::RegisterScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_appBar(new AuthAppBar(kFormTitle))
    , m_prenoms(new ui::TextField(QStringLiteral("Prénoms")))
    , m_nom(new ui::TextField(QStringLiteral("Nom")))
    , m_email(new ui::TextField(QStringLiteral("Email")))
    , m_telephone(new ui::TextField(QStringLiteral("Téléphone")))
    , m_password(new ui::TextField(QStringLiteral("Mot de passe")))
    , m_confirmation(new ui::TextField(QStringLiteral("Confirmer le mot de passe")))
    , m_terms(new ui::CheckBox(QStringLiteral("J'accepte les conditions d'utilisation")))
    , m_formError(MessageLine::error())
    , m_create(new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Créer mon compte")))
    , m_information(
          centred(new ThemedLabel(defaultInformation(), [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; })))
    , m_code(new ui::TextField(QStringLiteral("Code de vérification")))
    , m_codeError(MessageLine::error(Qt::AlignCenter))
    , m_verify(new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Vérifier et continuer")))
    , m_resend(new ui::Button(ui::Button::Kind::Text, QStringLiteral("Renvoyer le code")))
{
    auto *steps = new QWidget;
    auto *stepsLayout = new QVBoxLayout(steps);
    stepsLayout->setContentsMargins(0, 0, 0, 0);
    m_formStep = buildFormStep();
    m_codeStep = buildCodeStep();
    m_codeStep->setVisible(false);
    stepsLayout->addWidget(m_formStep);
    stepsLayout->addWidget(m_codeStep);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(m_appBar);
    page->addWidget(centeredColumn(steps), 1);
    connect(m_appBar, &AuthAppBar::backRequested, this, [this] { m_container.read(appRouterProvider)->pop(); });
}

QWidget *RegisterScreen::buildFormStep()
{
    auto *step = new QWidget;
    auto *form = new QVBoxLayout(step);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(kSpacing);
    form->addWidget(new ThemedLabel(QStringLiteral("Rejoignez KELZA"),
                                    [](const ui::ThemeData &t) { return t.textTheme.headlineSmall; }));
    form->addWidget(new ThemedLabel(QStringLiteral("Créez votre compte en quelques instants"),
                                    [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; }));

    auto *names = new QHBoxLayout;
    names->setSpacing(kSpacing);
    names->addWidget(m_prenoms);
    names->addWidget(m_nom);
    form->addLayout(names);

    m_email->setPrefixIconName(QStringLiteral("alternate_email"));
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_telephone->setPrefixIconName(QStringLiteral("phone"));
    m_telephone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_password->setPrefixIconName(QStringLiteral("lock_outline"));
    m_confirmation->setPrefixIconName(QStringLiteral("lock_outline"));
    // One eye, on the password, hides or shows both.
    new ObscureToggle({m_password, m_confirmation}, this);
    for (ui::TextField *field : {m_email, m_telephone, m_password, m_confirmation})
        form->addWidget(field);
    form->addWidget(m_terms);
    form->addWidget(m_formError);
    form->addWidget(m_create);
    connect(m_create, &QPushButton::clicked, this, &RegisterScreen::submit);
    return step;
}

QWidget *RegisterScreen::buildCodeStep()
{
    auto *step = new QWidget;
    auto *column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);
    column->addWidget(new IconBadge(QStringLiteral("sms"), kBadgeSize), 0, Qt::AlignHCenter);
    column->addWidget(centred(new ThemedLabel(QStringLiteral("Confirmez votre numéro"),
                                              [](const ui::ThemeData &t) { return t.textTheme.headlineSmall; })));
    column->addWidget(m_information);

    QLineEdit *code = m_code->lineEdit();
    code->setMaxLength(kCodeLength);
    code->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), code));
    code->setInputMethodHints(Qt::ImhDigitsOnly);
    code->setAlignment(Qt::AlignCenter);
    // Large figures: the theme's style sheet sets the size of field text, and this field's
    // own rule wins over it.
    code->setStyleSheet(QStringLiteral("font-size: %1px; font-weight: 700;").arg(kCodeFontSize));
    column->addWidget(m_code);
    column->addWidget(m_codeError);
    column->addWidget(m_verify);
    column->addWidget(m_resend, 0, Qt::AlignHCenter);
    connect(m_code, &ui::TextField::submitted, this, &RegisterScreen::verify);
    connect(m_verify, &QPushButton::clicked, this, &RegisterScreen::verify);
    connect(m_resend, &QPushButton::clicked, this, &RegisterScreen::resend);
    return step;
}

void RegisterScreen::submit()
{
    if (m_busy)
        return;
    const bool valid = validateFields({
        {m_prenoms, &field_checks::requiredTrimmed},
        {m_nom, &field_checks::requiredTrimmed},
        {m_email, &validEmail},
        {m_telephone, &field_checks::requiredTrimmed},
        {m_password, &field_checks::minimumSix},
        {m_confirmation,
         [this](const QString &text) {
             return text == m_password->text() ? QString() : QStringLiteral("Les mots de passe ne correspondent pas");
         }},
    });
    if (!valid)
        return;
    if (!m_terms->isChecked()) {
        setError(QStringLiteral("Vous devez accepter les conditions d'utilisation."));
        return;
    }
    setBusy(true);
    setError({});
    startTask(registerAccount(QPointer<RegisterScreen>(this), m_container.read(authRepositoryProvider),
                              m_email->text().trimmed(), m_nom->text().trimmed(), m_password->text(),
                              m_prenoms->text().trimmed(), m_telephone->text().trimmed()),
              true);
}

void RegisterScreen::verify()
{
    if (m_busy || !m_pending)
        return;
    const QString code = m_code->text().trimmed();
    if (code.size() != kCodeLength) {
        setError(QStringLiteral("Saisissez le code à 6 chiffres."));
        return;
    }
    setBusy(true);
    setError({});
    startTask(confirmCode(QPointer<RegisterScreen>(this), m_container.read(authRepositoryProvider),
                          m_container.read(authNotifierProvider.notifier()), *m_pending, code),
              true);
}

void RegisterScreen::resend()
{
    if (m_busy || !m_pending)
        return;
    setBusy(true);
    setError({});
    startTask(sendNewCode(QPointer<RegisterScreen>(this), m_container.read(authRepositoryProvider),
                          m_pending->user.telephone),
              false);
}

void RegisterScreen::startTask(QCoro::Task<> task, bool showOtherErrors)
{
    QPointer<RegisterScreen> self(this);
    UiTaskErrorHandling handling{.clearBusy = [self] {
        if (self)
            self->setBusy(false);
    }};
    if (showOtherErrors) {
        handling.showError = [self](const QString &text) {
            if (self)
                self->setError(text);
        };
    }
    startUiTask(this, std::move(task), std::move(handling));
}

QCoro::Task<> RegisterScreen::registerAccount(QPointer<RegisterScreen> self, std::shared_ptr<AuthRepository> repository,
                                              QString email, QString nom, QString password, QString prenoms,
                                              QString telephone)
{
    std::optional<Failure> refused;
    try {
        PendingRegistration pending = co_await repository->registerPending(
            std::move(email), std::move(nom), std::move(password), std::move(prenoms), std::move(telephone));
        // The code goes to the telephone as the server wrote it, not as it was typed.
        const QString serverTelephone = pending.user.telephone;
        if (self)
            self->holdPending(std::move(pending));
        co_await repository->resendOtp(serverTelephone);
        if (self) {
            self->setInformation(QStringLiteral("Un code de vérification a été envoyé au ") + serverTelephone +
                                 QStringLiteral("."));
        }
    } catch (const Failure &failure) {
        refused = failure;
    }
    if (!self)
        co_return;
    if (refused)
        self->setError(refused->message());
    self->setBusy(false);
}

QCoro::Task<> RegisterScreen::confirmCode(QPointer<RegisterScreen> self, std::shared_ptr<AuthRepository> repository,
                                          std::shared_ptr<AuthNotifier> notifier, PendingRegistration pending,
                                          QString code)
{
    std::optional<Failure> refused;
    try {
        co_await repository->verifyPhone(pending.user.telephone, std::move(code));
        co_await notifier->completeRegistration(std::move(pending.user), std::move(pending.token));
    } catch (const Failure &failure) {
        refused = failure;
    }
    if (!self)
        co_return;
    if (refused)
        self->setError(refused->message());
    self->setBusy(false);
}

QCoro::Task<> RegisterScreen::sendNewCode(QPointer<RegisterScreen> self, std::shared_ptr<AuthRepository> repository,
                                          QString telephone)
{
    std::optional<Failure> refused;
    try {
        co_await repository->resendOtp(std::move(telephone));
        if (self)
            self->setInformation(QStringLiteral("Un nouveau code a été envoyé."));
    } catch (const Failure &failure) {
        refused = failure;
    }
    if (!self)
        co_return;
    if (refused)
        self->setError(refused->message());
    self->setBusy(false);
}

void RegisterScreen::holdPending(PendingRegistration pending)
{
    m_pending = std::move(pending);
    m_appBar->setTitle(kCodeTitle);
    m_formStep->setVisible(false);
    m_codeStep->setVisible(true);
}

void RegisterScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_create->setBusy(busy);
    m_verify->setBusy(busy);
    m_resend->setEnabled(!busy);
}

void RegisterScreen::setError(const QString &error)
{
    m_formError->setMessage(error);
    m_codeError->setMessage(error);
}

void RegisterScreen::setInformation(const QString &information)
{
    m_information->setText(information.isEmpty() ? defaultInformation() : information);
}

} // namespace kelza
