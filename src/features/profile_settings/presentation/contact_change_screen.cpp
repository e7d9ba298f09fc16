#include "features/profile_settings/presentation/contact_change_screen.h"

#include "core/constants/app_theme.h"
#include "core/constants/text_limits.h"
#include "features/auth/application/auth_providers.h"
#include "features/auth/data/auth_repository.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme_manager.h"
#include "shared/utils/telephone_number.h"
#include "shared/widgets/icon_badge.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kContactFormMaxWidth = 440; // kit: allow the width the contact form is given

// Confirms the code and makes the answer the signed-in user, also when the page has gone.
QCoro::Task<> confirmCode(std::shared_ptr<AuthRepository> repository, std::shared_ptr<AuthNotifier> notifier,
                          QString code)
{
    const AppUser user = co_await repository->confirmContactChange(std::move(code));
    notifier->updateUser(user);
}

QCoro::Task<> requestCode(std::shared_ptr<AuthRepository> repository, QString value, QString type)
{
    // A code the server may give back is not used.
    co_await repository->requestContactChange(std::move(value), std::move(type));
}

} // namespace

bool ContactChangeScreen::isValidEmail(const QString &value)
{
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return pattern.match(value).hasMatch();
}

ContactChangeScreen::ContactChangeScreen(ProviderContainer &container, const QString &type, QWidget *parent)
    : ui::Page(container, parent)
    , m_container(container)
    , m_isEmail(type == u"email")
    , m_type(m_isEmail ? QStringLiteral("email") : QStringLiteral("telephone"))
    , m_value(new ui::TextField(m_isEmail ? QStringLiteral("Nouvelle adresse e-mail")
                                          : QStringLiteral("Nouveau numéro (format international)")))
    , m_code(new ui::TextField(QStringLiteral("Code de vérification (OTP)")))
    , m_form(new ui::Form)
    , m_editAgain(new ui::Button(ui::Button::Kind::Text, QStringLiteral("Modifier la saisie")))
    , m_action(this,
               {.setBusy =
                    [this](bool busy) {
                        m_form->setBusy(busy);
                        m_editAgain->setEnabled(!busy);
                    },
                .showError = [this](const QString &error) { m_form->setError(error); },
                .showFieldErrors = [this](const QString &message,
                                          const FieldErrors &errors) { m_form->showServerErrors(message, errors); }})
{
    const AppUser *user = signedInUser(container.read(authNotifierProvider));
    const QString current = user ? (m_isEmail ? user->email : user->telephone) : QString();

    m_value->setPrefixIconName(m_isEmail ? QStringLiteral("mail") : QStringLiteral("phone"));
    m_value->lineEdit()->setInputMethodHints(m_isEmail ? Qt::ImhEmailCharactersOnly : Qt::ImhDialableCharactersOnly);
    m_code->setPrefixIconName(QStringLiteral("pin"));
    m_code->lineEdit()->setMaxLength(6);
    m_code->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), m_code));
    m_code->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);

    auto *heading = new ui::Label(m_isEmail ? QStringLiteral("Modifier votre adresse e-mail")
                                            : QStringLiteral("Modifier votre numéro de téléphone"),
                                  [](const ui::ThemeData &t) {
                                      return t.textTheme.titleLarge.withWeight(700).withColor(t.colorScheme.onSurface);
                                  });
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    auto *currentLine = new ui::Label(QStringLiteral("Actuellement : ") + current, [](const ui::ThemeData &t) {
        return t.textTheme.bodyMedium.withWeight(600).withColor(t.colorScheme.onSurface);
    });
    currentLine->setAlignment(Qt::AlignCenter);
    currentLine->setWordWrap(true);
    auto *hint = new ui::Label(
        m_isEmail ? QStringLiteral("Un code de vérification sera envoyé pour valider la nouvelle adresse.")
                  : QStringLiteral("Un code de vérification sera envoyé par SMS pour valider le nouveau numéro."),
        [](const ui::ThemeData &t) { return t.textTheme.bodySmall.withColor(t.colorScheme.onSurfaceVariant); });
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);

    m_value->setMaxLength(m_isEmail ? text_limits::email : text_limits::telephone);
    m_form->addField(m_value);
    m_form->addField(m_code);
    m_form->setServerField(QStringLiteral("new_value"), m_value);
    m_form->setServerField(QStringLiteral("otp"), m_code);
    m_form->setSubmitButton(new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Envoyer le code")));

    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpacing::sm);
    layout->addWidget(new IconBadge(m_isEmail ? QStringLiteral("alternate_email") : QStringLiteral("smartphone"),
                                    AppAvatarSize::formBadge),
                      0, Qt::AlignHCenter);
    layout->addWidget(heading);
    layout->addWidget(currentLine);
    layout->addWidget(hint);
    layout->addWidget(m_form);
    layout->addWidget(m_editAgain, 0, Qt::AlignHCenter);

    setTitle(m_isEmail ? QStringLiteral("Modifier l'adresse e-mail")
                       : QStringLiteral("Modifier le numéro de téléphone"));
    setMaxWidth(kContactFormMaxWidth);
    addSection(column);

    askBeforeLeaving([this] { return m_form->isChanged(); });
    connect(m_form, &ui::Form::submitted, this, &ContactChangeScreen::submit);
    connect(m_editAgain, &QPushButton::clicked, this, [this] {
        m_codeSent = false;
        m_code->setText(QString());
        showStep();
        m_form->focusFirstField();
    });
    showStep();
}

void ContactChangeScreen::showStep()
{
    m_value->setEnabled(!m_codeSent);
    m_code->setVisible(m_codeSent);
    m_editAgain->setVisible(m_codeSent);
    m_form->submitButton()->setText(m_codeSent ? QStringLiteral("Valider le code") : QStringLiteral("Envoyer le code"));
}

void ContactChangeScreen::submit()
{
    if (m_action.isRunning())
        return;
    if (m_codeSent)
        confirm();
    else
        request();
}

void ContactChangeScreen::request()
{
    const QString value = m_value->text().trimmed();
    if (m_isEmail ? !isValidEmail(value) : !isValidTelephone(value)) {
        m_form->setError(m_isEmail ? QStringLiteral("Adresse e-mail invalide.") : invalidTelephoneMessage);
        return;
    }
    m_action.run(requestCode(m_container.read(authRepositoryProvider), value, m_type), [this] {
        m_codeSent = true;
        showStep();
        m_code->lineEdit()->setFocus();
    });
}

void ContactChangeScreen::confirm()
{
    const QString code = m_code->text().trimmed();
    if (code.size() != 6) {
        m_form->setError(QStringLiteral("Saisissez le code à 6 chiffres."));
        return;
    }
    m_action.run(
        confirmCode(m_container.read(authRepositoryProvider), m_container.read(authNotifierProvider.notifier()), code),
        [this] {
            ui::showSnack(this,
                          m_isEmail ? QStringLiteral("Votre adresse e-mail a bien été mise à jour !")
                                    : QStringLiteral("Votre numéro de téléphone a bien été mis à jour !"));
            Navigation(m_container).pop();
        });
}

} // namespace kelza
