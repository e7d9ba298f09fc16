#pragma once

#include "features/auth/application/auth_state.h"
#include "features/profile_settings/data/models/account_settings.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"
#include "platform/ui/screen_action.h"

#include <QWidget>

#include <array>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace kelza {

class ProviderContainer;

namespace ui {
class Button;
class CheckBox;
class RadioButton;
class Spinner;
class Switch;
class AsyncView;
} // namespace ui

// The account settings page of "/settings": identity, password change, privacy and data
// sharing, contact changes, notification channels and types, unsubscribing from everything,
// clearing the local data, deleting the account and signing out.
//
// Every change is saved at once and shown before the server answers; a refused save puts
// back exactly the copy that was on screen when it started.
class SettingsScreen : public ui::Page
{
    Q_OBJECT

public:
    explicit SettingsScreen(ProviderContainer &container, QWidget *parent = nullptr);

    // The settings on screen: the page's own copy once a save started, else the provider's.
    std::optional<AccountSettings> shownSettings() const;
    // True, and the app bar's progress indicator shown, while any save is on its way: two
    // overlapping saves keep it until the last one ends.
    bool isSaving() const { return m_savesRunning > 0; }

private:
    void render();
    // Shows the settings or the placeholder (the loading state or the error).
    void showPart(QWidget *part);
    void buildContent();
    void renderUser();
    void applySettings();
    QWidget *group(QWidget *content, const QString &icon, const QString &title, bool danger = false,
                   QWidget *trailing = nullptr);
    QWidget *privacyContent();
    QWidget *contactContent(const QString &text, QLabel *&current, const QString &buttonText,
                            const QString &contactType);
    QWidget *channelContent(const QString &infoLabel, QWidget *&infoSlot, const QString &line,
                            const QList<ui::CheckBox *> &boxes);

    void save(const AccountSettings &settings, const QString &message = {});
    // Counts a save that starts (true) or ends (false); the spinner shows while any runs.
    void countSave(bool started);
    void change(const AccountSettings::Changes &changes, const QString &message = {});
    void openPage(QWidget *page);
    void clearLocalData();
    void deleteAccount();
    // A snack bar with `message`, when there is one.
    void showMessage(const QString &message);

    ProviderContainer &m_container;
    ProviderSubscription<AsyncValue<AccountSettings>> m_settings;
    ProviderSubscription<AuthStatePtr> m_auth;
    std::optional<AccountSettings> m_local;
    int m_savesRunning = 0;

    QWidget *m_spinner;
    ui::AsyncView *m_placeholder;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_identitySlot = nullptr;
    QLabel *m_currentTelephone = nullptr;
    QLabel *m_currentEmail = nullptr;
    QWidget *m_emailInfoSlot = nullptr;
    QWidget *m_smsInfoSlot = nullptr;
    ui::RadioButton *m_public = nullptr;
    ui::RadioButton *m_private = nullptr;
    ui::RadioButton *m_shareYes = nullptr;
    ui::RadioButton *m_shareNo = nullptr;
    ui::Switch *m_emailSwitch = nullptr;
    ui::Switch *m_smsSwitch = nullptr;
    ui::Switch *m_pushSwitch = nullptr;
    std::array<ui::CheckBox *, 3> m_emailBoxes{};
    std::array<ui::CheckBox *, 2> m_smsBoxes{};
    ui::Button *m_deleteButton = nullptr;
    ui::ScreenAction m_clearing;
    ui::ScreenAction m_deletion;
};

} // namespace kelza
