#pragma once

#include "core/follow/follow_key.h"
#include "core/follow/follow_status.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"
#include "platform/ui/screen_action.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

namespace kelza {

class FollowRepository;
class ProviderContainer;

namespace ui {
class Button;
class Spinner;
} // namespace ui

// The follow toggle of a team, a user, a competition or a match, with its followers
// count. What it shows always comes from the server's status: a press follows or
// unfollows, then the status is fetched again. While the status loads it shows a small
// spinner; when the status cannot be loaded it shows nothing.
class FollowButton : public QWidget
{
    Q_OBJECT

public:
    FollowButton(ProviderContainer &container, const QString &tables, qint64 id, const QString &followLabel,
                 const QString &unfollowLabel, bool onDark, QWidget *parent = nullptr);

    bool isBusy() const { return m_toggle.isRunning(); }
    // Runs after each follow or unfollow the server took, also once this button is gone: the
    // screen reloads what else shows the followers of the thing (a list of them).
    void setAfterChange(std::function<void()> afterChange) { m_afterChange = std::move(afterChange); }

private:
    void render(const AsyncValue<FollowStatus> &status);
    void showStatus(const FollowStatus &status);
    void toggle();
    void setBusy(bool busy);
    static QCoro::Task<> sendToggle(ProviderContainer *container, std::shared_ptr<FollowRepository> repository,
                                    FollowKey key, bool following, std::function<void()> afterChange);

    ProviderContainer &m_container;
    FollowKey m_key;
    bool m_following = false;
    QWidget *m_loading;
    QWidget *m_loaded;
    ui::Button *m_follow;
    ui::Button *m_unfollow;
    QLabel *m_count;
    ProviderSubscription<AsyncValue<FollowStatus>> m_status;
    std::function<void()> m_afterChange;
    // A refusal shows in a snack bar; other errors are only logged.
    ui::ScreenAction m_toggle;
};

// "0 abonné", "1 abonné", "2 abonnés".
QString followersText(qint64 count);

} // namespace kelza
