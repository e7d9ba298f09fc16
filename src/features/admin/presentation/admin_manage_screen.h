#pragma once

#include "features/admin/application/admin_providers.h"
#include "features/admin/data/models/admin_entity.h"
#include "features/admin/data/models/admin_manage_target.h"
#include "features/admin/presentation/widgets/admin_scaffold.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"
#include "platform/ui/screen_action.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace kelza {

class AdminStatusPanel;
class ProviderContainer;
class UserPrivileges;

namespace ui {
class AsyncView;
class Button;
class DropDown;
class Label;
} // namespace ui

// The one page on which an administrator changes the status of a user, a team, a competition
// or a venue, and blocks an account or gives it the site-administrator role. It shows the
// record as the server holds it: after a change, the record and the administration lists are
// read again, and the page follows. The status chosen stays chosen after a success.
class AdminManageScreen : public AdminScaffold
{
    Q_OBJECT

public:
    AdminManageScreen(ProviderContainer &container, AdminEntity entity, qint64 id, QWidget *parent = nullptr);

    AdminEntity entity() const { return m_key.entity; }
    bool isBusy() const { return m_busy; }
    // The code the drop-down shows, none when it shows nothing.
    std::optional<qint64> shownChoice() const;

    ui::AsyncView *recordView() const { return m_view; }
    ui::DropDown *statusChoice() const { return m_choice; }
    ui::Button *updateButton() const { return m_update; }
    AdminStatusPanel *statusPanel() const { return m_panel; }
    // Users only; null for the other kinds of record.
    UserPrivileges *privileges() const { return m_privileges; }
    QWidget *avatar() const { return m_avatar; }

    // The tab of each kind of record.
    static AdminSection sectionOf(AdminEntity entity);

    // Chooses a status in the drop-down, as the user does.
    void choose(qint64 statut);

private:
    QWidget *buildContent();
    void render(const AsyncValue<AdminManageTarget> &target);
    void showTarget(const AdminManageTarget &target);
    // The record's picture, made again.
    void showPicture(const AdminManageTarget &target);
    void renderControls();
    void setBusy(bool busy);
    // Makes the change only when no other one runs.
    void run(const std::function<QCoro::Task<>()> &makeChange, QString message);

    ProviderContainer &m_container;
    const AdminTargetKey m_key;
    std::optional<AdminManageTarget> m_target;
    std::optional<qint64> m_chosen;
    bool m_showingChoice = false;
    bool m_busy = false;
    ui::AsyncView *m_view;
    QWidget *m_avatarSlot = nullptr;
    QWidget *m_avatar = nullptr;
    ui::Label *m_title = nullptr;
    ui::Label *m_subtitle = nullptr;
    AdminStatusPanel *m_panel = nullptr;
    ui::DropDown *m_choice = nullptr;
    ui::Button *m_update = nullptr;
    UserPrivileges *m_privileges = nullptr;
    ProviderSubscription<AsyncValue<AdminManageTarget>> m_subscription;
    ui::ScreenAction m_run;
};

} // namespace kelza
