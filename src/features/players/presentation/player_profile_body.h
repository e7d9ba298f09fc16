#pragma once

#include "features/auth/application/auth_state.h"
#include "features/players/data/models/user_stats.h"
#include "features/players/presentation/shown_state.h"
#include "features/teams/data/models/team.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"
#include "platform/ui/tokens.h"
#include "shared/models/player_user.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>

namespace kelza {

class PositionCard;
class ProfileCard;
class SkillRadar;
class ProviderContainer;

namespace ui {
class AsyncView;
} // namespace ui

namespace media {
class NetworkImageLoader;
}

// The profile of any user: the hero (who they are, follow and "Messages" on somebody
// else's profile), then the cards: account details and memberships on the left,
// skills (radar, event counts, evaluations by type), the evaluation history and the
// page's own `extraCards` on the right. Two columns from 900 pixels of card area, one
// below (skills first, then account and memberships, then the rest).
//
// The body takes ownership of `extraCards` (appended to the right-hand column) and
// `heroActions` (appended to the hero's action row, also on the own profile); they stay
// alive across reloads of the page.
//
// The body is a page without a title (a page that shows a profile gives it one); F5 and the
// refresh button of its top bar run refresh().
class PlayerProfileBody : public ui::Page
{
    Q_OBJECT

public:
    static constexpr int kTwoColumnsFrom = 900;
    static constexpr int kMaxWidth = AppBreakpoints::pageMaxWidth;
    static constexpr int kHistoryLength = 8;

    PlayerProfileBody(ProviderContainer &container, qint64 userId, QList<QWidget *> extraCards = {},
                      QList<QWidget *> heroActions = {}, QWidget *parent = nullptr);
    ~PlayerProfileBody() override;

    qint64 userId() const { return m_userId; }
    // The full name of the user last loaded, if any was.
    std::optional<QString> lastUserName() const { return m_lastUserName; }

    // Event labels and counts, highest count first; equal counts keep their order.
    static QList<QPair<QString, qint64>> eventsByCount(QList<QPair<QString, qint64>> events);
    // The skills of `type` by group label ("Autres" without one), each group keeping the
    // skills' order; groups in the taxonomy's order of `type`, unknown labels after the
    // known ones, equal ranks in the order they first appear.
    static QList<QPair<QString, QList<Skill>>> skillGroups(const QList<Skill> &skills, const QString &type);

    // Loads the user, the statistics and the evaluations again; refreshFinished() tells
    // when the user's new value (or its failure, shown as the page's error) has arrived.
    void refresh();

    // What the layout shows now, for the page and its tests.
    bool isTwoColumns() const { return m_twoColumns; }
    // The width the cards are laid out in.
    int cardAreaWidth() const;
    // The cards shown, in reading order (the left column first when there are two).
    QList<QWidget *> cardsInOrder() const;
    QList<PositionCard *> positionCards() const;

Q_SIGNALS:
    void refreshFinished();
    // The user's value changed: loaded, failed or loading.
    void userChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void renderUser();
    void renderLoaded(const PlayerUser &user);
    void renderHero(const PlayerUser &user);
    void renderAccount(const PlayerUser &user);
    void renderPositions(const PlayerUser &user);
    void renderStats();
    void renderHistory();
    void updateEditable();
    int widthForColumns() const;
    void arrangeCards();
    // The cards of the left column (account, memberships) and of the right one (skills,
    // history, the extra cards).
    std::pair<QList<QWidget *>, QList<QWidget *>> columnLists() const;
    bool canEdit(const PlayerPosition &position) const;
    qint64 signedInId() const;
    void releaseHeroActions();

    ProviderContainer &m_container;
    qint64 m_userId;
    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    QList<QWidget *> m_extraCards;
    QList<QWidget *> m_heroActions;
    ui::AsyncView *m_states;

    ProviderSubscription<AsyncValue<PlayerUser>> m_user;
    ProviderSubscription<AsyncValue<UserStats>> m_stats;
    ProviderSubscription<AsyncValue<QList<Skill>>> m_performances;
    ProviderSubscription<AsyncValue<QList<Team>>> m_teams;
    ProviderSubscription<AuthStatePtr> m_auth;
    bool m_refreshing = false;
    std::optional<QString> m_lastUserName;

    // The profile: the hero above the cards.
    QWidget *m_page = nullptr;
    QWidget *m_heroSlot = nullptr;
    QWidget *m_hero = nullptr;
    // What the hero and the account card show: each is built again only when it changed.
    struct HeroFacts
    {
        PlayerUser user;
        qint64 viewer = -1;
        std::optional<UserStats> stats;

        bool operator==(const HeroFacts &) const = default;
    };
    std::optional<HeroFacts> m_heroFacts;
    std::optional<PlayerUser> m_accountUser;
    // What the statistics' cards and the history show: each is built again only when it changed.
    ShownState<UserStats> m_shownStats;
    ShownState<QList<Skill>> m_shownHistory;
    QWidget *m_cardArea = nullptr;
    // The cards as arrangeCards() last put them, and in how many columns.
    QList<QWidget *> m_arrangedCards;
    bool m_arrangedInTwoColumns = false;
    ProfileCard *m_accountCard = nullptr;
    ProfileCard *m_noTeamCard = nullptr;
    ProfileCard *m_skillsCard = nullptr;
    ProfileCard *m_techniquesCard = nullptr;
    ProfileCard *m_physiquesCard = nullptr;
    ProfileCard *m_historyCard = nullptr;
    QPointer<SkillRadar> m_radar;
    // Kept by membership id, so that a card keeps what was typed while the page reloads.
    QList<PositionCard *> m_positionCards;
    bool m_twoColumns = false;
};

} // namespace kelza
