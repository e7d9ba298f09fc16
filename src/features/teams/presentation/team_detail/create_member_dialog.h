#pragma once

#include "features/teams/data/teams_repository.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/screen_action.h"

#include <QString>

#include <memory>
#include <optional>

class QLabel;
class QWidget;

namespace kelza {

class ProviderContainer;
struct Team;

namespace ui {
class DropDown;
class Form;
class TextField;
} // namespace ui

// "Inscrire un membre": registers an account with a temporary password and adds it to the
// team. Accepted once the member is in the team; password() then gives the password.
// When the account was registered but could not be added, the dialog shows the password
// (selectable) with the error and offers to try the addition again, so the password is
// never lost.
class CreateMemberDialog : public ui::ModalDialog
{
    Q_OBJECT

public:
    CreateMemberDialog(std::shared_ptr<TeamsRepository> repository, qint64 teamId, QWidget *parent = nullptr);

    ui::Form *form() const { return m_form; }
    ui::TextField *prenomsField() const { return m_prenoms; }
    ui::TextField *nomField() const { return m_nom; }
    ui::TextField *emailField() const { return m_email; }
    ui::TextField *telephoneField() const { return m_telephone; }
    ui::DropDown *categorieField() const { return m_categorie; }
    ui::Button *saveButton() const { return m_save; }
    ui::Button *closeButton() const { return m_close; }
    // Shown once an account exists that is not in the team yet.
    ui::Button *retryButton() const { return m_retry; }
    QLabel *pendingPasswordLabel() const { return m_pendingPassword; }

    // The temporary password of the member added; empty before.
    QString password() const { return m_password; }

    // Closing it (Escape, "Fermer") with typed fields asks before they are abandoned.
    void done(int result) override;

private:
    void save();
    void retryAddition();
    void setBusy(bool busy);
    // The account exists but is not in the team: show its password and offer the retry.
    void keepPendingAccount(qint64 userId, const QString &password);
    void succeed(const QString &password);

    std::shared_ptr<TeamsRepository> m_repository;
    qint64 m_teamId;
    ui::Form *m_form;
    ui::TextField *m_prenoms;
    ui::TextField *m_nom;
    ui::TextField *m_email;
    ui::TextField *m_telephone;
    ui::DropDown *m_categorie;
    QWidget *m_pendingPanel;
    QLabel *m_pendingPassword;
    ui::Button *m_close;
    ui::Button *m_retry;
    ui::Button *m_save;
    std::optional<qint64> m_pendingUserId;
    QString m_password;
    ui::ScreenAction m_action;
    ui::ScreenAction m_leave;
};

// "Inscription réussie": the temporary password in large selectable text, and "OK".
ui::ModalDialog *showMemberPasswordDialog(QWidget *context, const QString &password);

// Opens the member creation dialog over `context`; once a member is added (and while
// `context` lives) refreshes the team and its members and shows the password.
CreateMemberDialog *showCreateMemberDialog(QWidget *context, ProviderContainer &container, const Team &team);

} // namespace kelza
