#include "features/profile_settings/presentation/change_password_screen.h"

#include "core/constants/app_theme.h"
#include "core/constants/text_limits.h"
#include "features/auth/application/auth_providers.h"
#include "features/auth/data/auth_repository.h"
#include "features/profile_settings/application/profile_settings_providers.h"
#include "features/profile_settings/data/profile_repository.h"
#include "platform/providers/provider_container.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme_manager.h"
#include "shared/utils/password_rule.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace kelza {

namespace {

const QString kSpecialCharacters = QStringLiteral("!@#$%^&*()_+~`|{}[]:;'<>?,./");
constexpr int kMaxPageWidth = 480; // kit: allow the width the password page is given

bool containsAny(const QString &text, const std::function<bool(QChar)> &test)
{
    return std::any_of(text.cbegin(), text.cend(), test);
}

QColor ruleColor(const ui::ThemeData &theme, bool met)
{
    return met ? theme.status.success : theme.colorScheme.onSurfaceVariant;
}

} // namespace

std::array<bool, 4> passwordChecklist(const QString &password)
{
    return {password.size() >= 8, containsAny(password, [](QChar c) { return c >= u'A' && c <= u'Z'; }),
            containsAny(password, [](QChar c) { return c >= u'0' && c <= u'9'; }),
            containsAny(password, [](QChar c) { return kSpecialCharacters.contains(c); })};
}

ChangePasswordForm::ChangePasswordForm(ProviderContainer &container, bool useAuthEndpoint, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_useAuthEndpoint(useAuthEndpoint)
    , m_current(new ui::PasswordField(kCurrentLabel))
    , m_new(new ui::PasswordField(kNewLabel))
    , m_confirm(new ui::PasswordField(kConfirmLabel))
    , m_form(new ui::Form)
    , m_action(this, m_form->actionView())
{
    for (ui::PasswordField *field : {m_current, m_new, m_confirm}) {
        field->setPrefixIconName(QStringLiteral("lock"));
        field->setMaxLength(text_limits::password);
        // Each eye shows or hides the three fields together.
        if (auto *eye = field->findChild<ui::Button *>())
            connect(eye, &QPushButton::clicked, this, [this, field] { revealAll(field->isRevealed()); });
    }

    auto *checklist = new QWidget;
    auto *lines = new QVBoxLayout(checklist);
    lines->setContentsMargins(AppSpacing::xxs, 0, 0, AppSpacing::xs);
    lines->setSpacing(AppSpacing::xxs);
    for (int i = 0; i < 4; ++i) {
        auto *line = new QHBoxLayout;
        line->setSpacing(AppSpacing::chip);
        m_ruleIcons[i] = new ui::GlyphIcon(
            QStringLiteral("radio_button_unchecked"), 16,
            [this, i](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return ruleColor(t, m_met[i]); });
        auto *text = new ui::Label(kRuleTexts.at(i), [this, i](const ui::ThemeData &t) {
            return t.textTheme.bodySmall.withColor(ruleColor(t, m_met[i]));
        });
        text->setObjectName(QStringLiteral("passwordRule"));
        m_ruleTexts[i] = text;
        line->addWidget(m_ruleIcons[i]);
        line->addWidget(text, 1);
        lines->addLayout(line);
    }

    m_form->addField(m_current,
                     [](const QString &text) { return text.isEmpty() ? QStringLiteral("Champ requis") : QString(); });
    m_form->addField(m_new, [](const QString &text) {
        return legacyPasswordRule().match(text).hasMatch()
            ? QString()
            : QStringLiteral("8 caractères minimum, avec une majuscule, un chiffre et un caractère spécial");
    });
    m_form->addRow(checklist);
    m_form->addField(m_confirm, [this](const QString &text) {
        return text == m_new->text() ? QString() : QStringLiteral("Les mots de passe ne correspondent pas");
    });
    m_form->setServerField(QStringLiteral("current_password"), m_current);
    m_form->setServerField(QStringLiteral("new_password"), m_new);
    auto *submit = new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Changer"));
    submit->setIconName(QStringLiteral("lock_reset"));
    m_form->setSubmitButton(submit);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_form);

    connect(m_new, &ui::TextField::textChanged, this, &ChangePasswordForm::updateChecklist);
    connect(m_form, &ui::Form::submitted, this, &ChangePasswordForm::submit);
}

std::array<bool, 4> ChangePasswordForm::shownChecklist() const
{
    return m_met;
}

void ChangePasswordForm::updateChecklist()
{
    m_met = passwordChecklist(m_new->text());
    for (int i = 0; i < 4; ++i) {
        m_ruleIcons[i]->setName(m_met[i] ? QStringLiteral("check_circle") : QStringLiteral("radio_button_unchecked"));
        m_ruleTexts[i]->update();
    }
}

void ChangePasswordForm::revealAll(bool revealed)
{
    for (ui::PasswordField *field : {m_current, m_new, m_confirm})
        field->setRevealed(revealed);
}

void ChangePasswordForm::clearFields()
{
    for (ui::PasswordField *field : {m_current, m_new, m_confirm})
        field->setText(QString());
    updateChecklist();
}

void ChangePasswordForm::submit()
{
    if (m_action.isRunning())
        return;
    const qint64 userId = currentUserId(m_container.read(authNotifierProvider));
    // Nothing is said when nobody is signed in: the page is about to leave for the sign-in.
    if (!m_useAuthEndpoint && userId < 0)
        return;
    QCoro::Task<> change = m_useAuthEndpoint
        ? m_container.read(authRepositoryProvider)->changePassword(m_current->text(), m_new->text())
        : m_container.read(profileRepositoryProvider)->changePassword(userId, m_current->text(), m_new->text());
    // The fields are emptied only while the form is shown: ScreenAction calls nothing once
    // the form is gone.
    m_action.run(std::move(change), [this] {
        clearFields();
        ui::showSnack(this, QStringLiteral("Mot de passe modifié avec succès"));
    });
}

ChangePasswordScreen::ChangePasswordScreen(ProviderContainer &container, QWidget *parent)
    : ui::Page(container, parent)
    , m_form(new ChangePasswordForm(container, false))
{
    setTitle(QStringLiteral("Changer de mot de passe"));
    askBeforeLeaving([this] { return m_form->form()->isChanged(); });
    setMaxWidth(kMaxPageWidth);
    addSection(m_form);
}

} // namespace kelza
