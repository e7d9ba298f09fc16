#pragma once

#include "platform/screen/page.h"
#include "platform/ui/screen_action.h"

#include <QString>
#include <QWidget>

#include <array>

class QLabel;

namespace kelza {

class ProviderContainer;

namespace ui {
class Form;
class GlyphIcon;
class PasswordField;
} // namespace ui

// The four lines of the new-password checklist, in order: at least 8 characters (UTF-16
// units), an upper-case letter A-Z, a digit 0-9, and one of the 28 special characters
// ! @ # $ % ^ & * ( ) _ + ~ ` | { } [ ] : ; ' < > ? , . /
std::array<bool, 4> passwordChecklist(const QString &password);

// The password change: current password, new password with its live checklist, and the
// confirmation. It posts to "/auth/change-password" when `useAuthEndpoint`, else to the
// signed-in user's change-password path. The passwords are sent exactly as typed; on success
// the three fields are emptied.
class ChangePasswordForm : public QWidget
{
    Q_OBJECT

public:
    static inline const QString kCurrentLabel = QStringLiteral("Mot de passe actuel");
    static inline const QString kNewLabel = QStringLiteral("Nouveau mot de passe");
    static inline const QString kConfirmLabel = QStringLiteral("Confirmer le mot de passe");
    static inline const QStringList kRuleTexts = {QStringLiteral("8 caractères minimum"),
                                                  QStringLiteral("Une majuscule"), QStringLiteral("Un chiffre"),
                                                  QStringLiteral("Un caractère spécial")};

    ChangePasswordForm(ProviderContainer &container, bool useAuthEndpoint, QWidget *parent = nullptr);

    bool isBusy() const { return m_action.isRunning(); }
    // Whether each checklist line shows as met.
    std::array<bool, 4> shownChecklist() const;
    ui::Form *form() const { return m_form; }

private:
    void submit();
    void updateChecklist();
    void revealAll(bool revealed);
    void clearFields();

    ProviderContainer &m_container;
    bool m_useAuthEndpoint;
    ui::PasswordField *m_current;
    ui::PasswordField *m_new;
    ui::PasswordField *m_confirm;
    std::array<ui::GlyphIcon *, 4> m_ruleIcons{};
    std::array<QLabel *, 4> m_ruleTexts{};
    std::array<bool, 4> m_met{};
    ui::Form *m_form;
    ui::ScreenAction m_action;
};

// The stand-alone page of "/settings/password": the form on the users endpoint.
class ChangePasswordScreen : public ui::Page
{
    Q_OBJECT

public:
    explicit ChangePasswordScreen(ProviderContainer &container, QWidget *parent = nullptr);

    ChangePasswordForm *form() const { return m_form; }

private:
    ChangePasswordForm *m_form;
};

} // namespace kelza
