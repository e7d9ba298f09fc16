#include "features/auth/presentation/register_screen.h"

#include "core/constants/app_theme.h"
#include "core/constants/text_limits.h"
#include "features/auth/application/auth_providers.h"
#include "features/auth/presentation/widgets/form_validation.h"
#include "features/auth/presentation/widgets/obscure_toggle.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/selection_controls.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/icon_badge.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kCodeLength = 6;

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

ui::Label *centred(ui::Label *label)
{
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

RegisterScreen::RegisterScreen(ProviderContainer &container, QWidget *parent)
    : ui::Page(container, parent)
    , m_container(container)
    , m_prenoms(new ui::TextField(QStringLiteral("Prénoms")))
    , m_nom(new ui::TextField(QStringLiteral("Nom")))
    , m_email(new ui::TextField(QStringLiteral("Email")))
    , m_telephone(new ui::TextField(QStringLiteral("Téléphone")))
    , m_password(new ui::TextField(QStringLiteral("Mot de passe")))
    , m_confirmation(new ui::TextField(QStringLiteral("Confirmer le mot de passe")))
    , m_terms(new ui::CheckBox(QStringLiteral("J'accepte les conditions d'utilisation")))
    , m_form(new ui::Form)
    , m_information(
          centred(new ui::Label(defaultInformation(), [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; })))
    , m_code(new ui::TextField(QStringLiteral("Code de vérification")))
    , m_codeForm(new ui::Form)
    , m_resend(new ui::Button(ui::Button::Kind::Text, QStringLiteral("Renvoyer le code")))
    , m_action(this,
               {.setBusy = [this](bool busy) { setBusy(busy); },
                .showError = [this](const QString &error) { setError(error); },
                .showFieldErrors =
                    [this](const QString &message, const FieldErrors &errors) {
                        // The step shown puts the messages under its fields.
                        (m_pending ? m_codeForm : m_form)->showServerErrors(message, errors);
                    }})
    , m_resendAction(this,
                     {.setBusy = [this](bool busy) { setBusy(busy); },
                      .showError = [this](const QString &error) { setError(error); },
                      .showUnexpected = false})
{
    auto *steps = new QWidget;
    auto *stepsLayout = new QVBoxLayout(steps);
    stepsLayout->setContentsMargins(0, 0, 0, 0);
    m_formStep = buildFormStep();
    m_codeStep = buildCodeStep();
    m_codeStep->setVisible(false);
    stepsLayout->addWidget(m_formStep);
    stepsLayout->addWidget(m_codeStep);
    setTitle(kFormTitle);
    setMaxWidth(AppBreakpoints::formMaxWidth);
    setCentred(true);
    addSection(steps);
    askBeforeLeaving([this] { return m_form->isChanged() || m_codeForm->isChanged(); });
}

QWidget *RegisterScreen::buildFormStep()
{
    auto *step = new QWidget;
    auto *column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::form);
    column->addWidget(new ui::Label(QStringLiteral("Rejoignez KELZA"),
                                    [](const ui::ThemeData &t) { return t.textTheme.headlineSmall; }));
    column->addWidget(new ui::Label(QStringLiteral("Créez votre compte en quelques instants"),
                                    [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; }));

    m_email->setPrefixIconName(QStringLiteral("alternate_email"));
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_telephone->setPrefixIconName(QStringLiteral("phone"));
    m_telephone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_password->setPrefixIconName(QStringLiteral("lock_outline"));
    m_confirmation->setPrefixIconName(QStringLiteral("lock_outline"));
    // One eye, on the password, hides or shows both.
    new ObscureToggle({m_password, m_confirmation}, this);

    m_form->addFieldRow({m_prenoms, m_nom}, {&field_checks::requiredTrimmed, &field_checks::requiredTrimmed});
    m_form->addField(m_email, &validEmail);
    m_form->addField(m_telephone, &field_checks::requiredTrimmed);
    m_form->addField(m_password, &field_checks::minimumSix);
    m_form->addField(m_confirmation, [this](const QString &text) {
        if (text.isEmpty())
            return field_checks::required(text);
        return text == m_password->text() ? QString() : QStringLiteral("Les mots de passe ne correspondent pas");
    });
    m_prenoms->setMaxLength(text_limits::firstNames);
    m_nom->setMaxLength(text_limits::name);
    m_email->setMaxLength(text_limits::email);
    m_telephone->setMaxLength(text_limits::telephone);
    m_password->setMaxLength(text_limits::password);
    m_confirmation->setMaxLength(text_limits::password);
    m_form->setServerField(QStringLiteral("prenoms"), m_prenoms);
    m_form->setServerField(QStringLiteral("nom"), m_nom);
    m_form->setServerField(QStringLiteral("email"), m_email);
    m_form->setServerField(QStringLiteral("telephone"), m_telephone);
    m_form->setServerField(QStringLiteral("pass"), m_password);
    m_form->addRow(m_terms);
    m_form->trackValue([this] { return m_terms->isChecked(); });
    // Once the terms are accepted, the message asking for them is out of date.
    connect(m_terms, &QAbstractButton::toggled, this, [this](bool checked) {
        if (checked && m_form->error() == termsMessage)
            setError({});
    });
    m_form->setSubmitButton(new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Créer mon compte")));
    connect(m_form, &ui::Form::submitted, this, &RegisterScreen::submit);
    column->addWidget(m_form);
    return step;
}

QWidget *RegisterScreen::buildCodeStep()
{
    auto *step = new QWidget;
    auto *column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::form);
    column->addWidget(new IconBadge(QStringLiteral("sms"), AppAvatarSize::formBadge), 0, Qt::AlignHCenter);
    column->addWidget(centred(new ui::Label(QStringLiteral("Confirmez votre numéro"),
                                            [](const ui::ThemeData &t) { return t.textTheme.headlineSmall; })));
    column->addWidget(m_information);

    QLineEdit *code = m_code->lineEdit();
    code->setMaxLength(kCodeLength);
    code->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), code));
    code->setInputMethodHints(Qt::ImhDigitsOnly);
    code->setAlignment(Qt::AlignCenter);
    // Large figures.
    QFont figures = code->font();
    figures.setPixelSize(qRound(ui::currentTheme().textTheme.titleLarge.size));
    figures.setWeight(QFont::Bold);
    code->setFont(figures);
    m_codeForm->addField(m_code);
    m_codeForm->setServerField(QStringLiteral("otp"), m_code);
    m_codeForm->setSubmitButton(new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Vérifier et continuer")));
    column->addWidget(m_codeForm);
    column->addWidget(m_resend, 0, Qt::AlignHCenter);
    connect(m_codeForm, &ui::Form::submitted, this, &RegisterScreen::verify);
    connect(m_resend, &QPushButton::clicked, this, &RegisterScreen::resend);
    return step;
}

void RegisterScreen::submit()
{
    if (isBusy())
        return;
    if (!m_terms->isChecked()) {
        setError(termsMessage);
        return;
    }
    m_action.run(registerAccount(QPointer<RegisterScreen>(this), m_container.read(authRepositoryProvider),
                                 m_email->text().trimmed(), m_nom->text().trimmed(), m_password->text(),
                                 m_prenoms->text().trimmed(), m_telephone->text().trimmed()));
}

void RegisterScreen::verify()
{
    if (isBusy() || !m_pending)
        return;
    const QString code = m_code->text().trimmed();
    if (code.size() != kCodeLength) {
        setError(QStringLiteral("Saisissez le code à 6 chiffres."));
        return;
    }
    // On success the account is signed in and the router's guard leaves this page.
    m_action.run(confirmCode(m_container.read(authRepositoryProvider),
                             m_container.read(authNotifierProvider.notifier()), *m_pending, code));
}

void RegisterScreen::resend()
{
    if (isBusy() || !m_pending)
        return;
    m_resendAction.run(
        m_container.read(authRepositoryProvider)->resendOtp(m_pending->user.telephone),
        [this](const std::optional<QString> &) { setInformation(QStringLiteral("Un nouveau code a été envoyé.")); });
}

QCoro::Task<> RegisterScreen::registerAccount(QPointer<RegisterScreen> self, std::shared_ptr<AuthRepository> repository,
                                              QString email, QString nom, QString password, QString prenoms,
                                              QString telephone)
{
    PendingRegistration pending = co_await repository->registerPending(
        std::move(email), std::move(nom), std::move(password), std::move(prenoms), std::move(telephone));
    // The code goes to the telephone as the server wrote it, not as it was typed.
    const QString serverTelephone = pending.user.telephone;
    if (self)
        self->holdPending(std::move(pending));
    co_await repository->resendOtp(serverTelephone);
    if (self)
        self->setInformation(QStringLiteral("Un code de vérification a été envoyé au ") + serverTelephone +
                             QStringLiteral("."));
}

QCoro::Task<> RegisterScreen::confirmCode(std::shared_ptr<AuthRepository> repository,
                                          std::shared_ptr<AuthNotifier> notifier, PendingRegistration pending,
                                          QString code)
{
    co_await repository->verifyPhone(pending.user.telephone, std::move(code));
    co_await notifier->completeRegistration(std::move(pending.user), std::move(pending.token));
}

void RegisterScreen::holdPending(PendingRegistration pending)
{
    m_pending = std::move(pending);
    setTitle(kCodeTitle);
    m_formStep->setVisible(false);
    m_codeStep->setVisible(true);
    m_codeForm->focusFirstField();
}

void RegisterScreen::setBusy(bool busy)
{
    m_form->setBusy(busy);
    m_codeForm->setBusy(busy);
    m_resend->setEnabled(!busy);
}

void RegisterScreen::setError(const QString &error)
{
    m_form->setError(error);
    m_codeForm->setError(error);
}

void RegisterScreen::setInformation(const QString &information)
{
    m_information->setText(information.isEmpty() ? defaultInformation() : information);
}

} // namespace kelza
