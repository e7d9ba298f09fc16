#pragma once

#include "features/auth/application/auth_state.h"
#include "features/players/data/models/user_stats.h"
#include "features/players/presentation/shown_state.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"
#include "shared/models/player_position.h"
#include "shared/models/player_user.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QBoxLayout;
class QVBoxLayout;

namespace kelza {

class ProviderContainer;
template<typename Record>
class CareerRows;

namespace media {
class NetworkImageLoader;
}

// "Parcours": a user's teams (post, category, start date) and the match events credited
// to them, each leading to its team or match. Without an id it shows the signed-in user
// (user 0 when nobody is); with one it shows that user and offers their profile. The two
// cards stand side by side from 860 pixels of width, one under the other below. A refresh
// reloads the teams and the events, not the header.
class CareerScreen : public ui::Page
{
    Q_OBJECT

public:
    static constexpr int kSideBySideFrom = 860;

    // `open` opens a location ("/teams/3") over the page; by default the application's
    // navigation does.
    CareerScreen(ProviderContainer &container, std::optional<qint64> id, std::function<void(const QString &)> open = {},
                 QWidget *parent = nullptr);

    // The user shown.
    qint64 userId() const { return m_userId; }
    bool isSideBySide() const { return m_sideBySide; }
    // The width the two cards share.
    int cardsWidth() const;
    // Whether the user, the teams or the events are still loading.
    bool isLoading() const;

    // Only the valid events (statut 1), in the server's order.
    static QList<GameEventItem> validEvents(const QList<GameEventItem> &events);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followSignedInUser(const AuthStatePtr &state);
    void watch();
    void render();
    void renderHeader();
    void renderTeams();
    void renderEvents();
    void refresh();
    void open(const QString &location);

    ProviderContainer &m_container;
    std::optional<qint64> m_id;
    std::function<void(const QString &)> m_open;
    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    qint64 m_userId = 0;
    bool m_sideBySide = false;

    ProviderSubscription<AuthStatePtr> m_auth;
    ProviderSubscription<AsyncValue<PlayerUser>> m_user;
    ProviderSubscription<AsyncValue<QList<PlayerPosition>>> m_positions;
    ProviderSubscription<AsyncValue<UserStats>> m_stats;

    QVBoxLayout *m_headerSlot;
    QWidget *m_cards;
    QBoxLayout *m_cardsLayout;
    CareerRows<PlayerPosition> *m_teams;
    CareerRows<GameEventItem> *m_events;
    // What the header shows.
    ShownState<PlayerUser> m_shownHeader;
};

} // namespace kelza
