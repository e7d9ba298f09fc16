#pragma once

#include "features/auth/application/auth_state.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"
#include "platform/ui/change_tracker.h"
#include "platform/ui/screen_action.h"
#include "platform/ui/server_field_errors.h"
#include "shared/models/player_user.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <boost/json/fwd.hpp>

#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace kelza {

class AppAvatar;
class AuthNotifier;
class ProfileRepository;
class ProviderContainer;

namespace ui {
class AsyncView;
class Button;
class DropDown;
class InputDecorator;
class TextField;
} // namespace ui

// The form in which the signed-in user edits the own profile and replaces the avatar. It is
// filled once from the user's full record; saving sends fourteen keys and closes the page.
// When the record cannot be loaded the page shows the error and its retry, never an empty
// form whose save would wipe the profile.
class EditProfileScreen : public ui::Page
{
    Q_OBJECT

public:
    explicit EditProfileScreen(ProviderContainer &container, QWidget *parent = nullptr);

    bool isSeeded() const { return m_seeded; }
    bool isSaving() const { return m_save.isRunning(); }
    std::optional<QDate> birthDate() const { return m_birth; }
    // The date as the form shows it ("12 mai 1990", "—").
    QString birthText() const;
    std::optional<QString> genre() const { return m_genre; }

    // The calendar date of a stored birth date: its first ten characters ("YYYY-MM-DD"), with
    // no time-zone conversion; none when they are no date.
    static std::optional<QDate> storedBirthDate(const std::optional<QString> &text);
    // The request body: the fourteen keys in their fixed order.
    boost::json::object requestBody() const;
    // Prepares the picture at `sourcePath` (the camera button busy meanwhile), then uploads
    // it as the avatar (what the camera button does once a picture is chosen); a refusal
    // shows above the save button. The prepared copy is removed once sent or refused.
    void uploadAvatarFrom(const QString &sourcePath);
    bool isPreparingAvatar() const { return m_preparingAvatar; }

private:
    void render();
    // Shows the form or the placeholder (the loading state or the error).
    void showPart(QWidget *part);
    void buildForm();
    void seed(const PlayerUser &user);
    void renderAvatar();
    void setBirth(const std::optional<QDate> &date);
    void submit();
    // The error line above the submit button; an empty text hides it.
    void showError(const QString &error);
    void pickBirth();
    void pickAvatar();
    void setPreparingAvatar(bool preparing);

    static QCoro::Task<> chooseBirth(QPointer<EditProfileScreen> self, QDate initial);
    static QCoro::Task<> uploadAvatar(QPointer<EditProfileScreen> self, std::shared_ptr<ProfileRepository> repository,
                                      std::shared_ptr<AuthNotifier> notifier, ProviderContainer *container,
                                      qint64 userId, QString sourcePath);

    ProviderContainer &m_container;
    ProviderSubscription<AuthStatePtr> m_auth;
    ProviderSubscription<AsyncValue<PlayerUser>> m_detail;
    qint64 m_userId = -1;
    bool m_seeded = false;
    std::optional<QString> m_genre;
    std::optional<QDate> m_birth;
    bool m_preparingAvatar = false;

    ui::AsyncView *m_placeholder;
    QWidget *m_formPage = nullptr;
    QVBoxLayout *m_avatarSlot = nullptr;
    QList<ui::InputDecorator *> m_texts; // nom, prenoms, profession, adresse, biographie, citation, ville, pays,
                                         // facebook, instagram, twitter, linkedin
    ui::TextField *m_email = nullptr;
    ui::TextField *m_telephone = nullptr;
    ui::TextField *m_birthField = nullptr;
    ui::DropDown *m_genreChoice = nullptr;
    QLabel *m_error = nullptr;
    ui::Button *m_submit = nullptr;
    QPointer<ui::Button> m_avatarButton;
    ui::ServerFieldErrors m_serverFields{this};
    ui::ChangeTracker m_changes;
    ui::ScreenAction m_save;
    // Prepares and uploads a new avatar; its busy state is the camera button's.
    ui::ScreenAction m_avatarUpload;
};

} // namespace kelza
