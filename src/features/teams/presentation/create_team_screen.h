#pragma once

#include "features/auth/application/auth_state.h"
#include "features/teams/application/team_saving.h"
#include "features/teams/data/models/team.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"
#include "platform/ui/screen_action.h"
#include "shared/widgets/image_picker.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace kelza {

class ProviderContainer;

namespace ui {
class Button;
class CheckBox;
class Form;
class TextField;
} // namespace ui

// The form that creates a team, or edits the one it is given: name and place (both
// required), the manager's names shown read-only, a logo picked from a file, and for a
// creation the acceptance of the terms. The logo is sent only once the team has a server
// id. A creation opens the new team's page in place of the form (or, queued while the
// server is unreachable, closes the form); an edit closes it.
class CreateTeamScreen : public ui::Page
{
    Q_OBJECT

public:
    static inline const QString termsMessage = QStringLiteral("Veuillez accepter les conditions de création d'équipe.");

    explicit CreateTeamScreen(ProviderContainer &container, std::optional<Team> team = std::nullopt,
                              QWidget *parent = nullptr);
    bool isEditing() const { return m_team.has_value(); }
    // Replaces the file dialog (tests).
    void setLogoPicker(ui::ImagePicker picker) { m_pickLogo = std::move(picker); }
    // The prepared logo: its file goes with the form, or with the save that sends it.
    const std::optional<ui::PickedImage> &pickedLogo() const { return m_logo; }
    // Asks for a logo; a chosen one is prepared (the form busy meanwhile), shown and kept
    // until the save sends it.
    void pickLogo();
    bool isPreparingLogo() const { return m_prepareLogo.isRunning(); }

    ui::Form *form() const { return m_form; }
    ui::TextField *nameField() const { return m_name; }
    ui::TextField *placeField() const { return m_place; }
    ui::CheckBox *termsBox() const { return m_terms; }

private:
    void submit();
    void renderLogo();
    void renderManager();
    void finish(const SavedTeam &saved);
    // Saves through saveTeam(), keeping the picked picture's file while it is sent.
    static QCoro::Task<SavedTeam> save(ProviderContainer *container, std::optional<qint64> teamId, QString nom,
                                       QString lieu, std::optional<ui::PickedImage> logo);

    ProviderContainer &m_container;
    std::optional<Team> m_team;
    std::optional<ui::PickedImage> m_logo;
    ui::ImagePicker m_pickLogo;
    ProviderSubscription<AuthStatePtr> m_auth;
    ui::Form *m_form;
    QWidget *m_logoSlot;
    ui::TextField *m_name;
    ui::TextField *m_place;
    ui::TextField *m_managerFirstName;
    ui::TextField *m_managerLastName;
    ui::CheckBox *m_terms = nullptr;
    ui::ScreenAction m_save;
    ui::ScreenAction m_prepareLogo;
};

} // namespace kelza
