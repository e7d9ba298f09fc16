#pragma once

#include "features/activities/data/models/activity.h"
#include "features/auth/application/auth_state.h"
#include "features/teams/data/models/team.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"

#include <QList>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <utility>

namespace kelza {

class FilterChipBar;
class ProviderContainer;

namespace media {
class NetworkImageLoader;
}

namespace ui {
class Button;
class DropDown;
class TabBar;
class TabViews;
template<typename Row>
class RecordList;
} // namespace ui

// The club's activities in two tabs: every activity of a team and status filter (kept in
// activityFilterProvider), and the user's own activities (organised or joined, with the own
// ones the first tab shows), sorted by day, most recent first, with a status filter of their
// own. Managers add an activity from the top bar; an empty list offers it to everyone. The
// organiser starts, finishes or cancels an activity from its card. Cards open the activity's
// page; the calendar is one button away. A change of the signed-in user builds the cards
// again only for somebody else; the team filter is filled again only when the teams changed.
class ActivitiesListScreen : public ui::Page
{
    Q_OBJECT

public:
    explicit ActivitiesListScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~ActivitiesListScreen() override;

    // The columns of the cards at a list width: 3 from 1100, 2 from 720, else 1.
    static int columnsAt(int width);
    // The height of every card.
    static constexpr int tileHeight = 200;

    // The user's activities: those of `mine`, then the own ones (organised by `ownId`) of
    // `shown`, which replace those of the same id; sorted by their day text, latest first (no
    // day last); only those of `statut` when given.
    static QList<Activity> mergedOwn(const QList<Activity> &mine, const QList<Activity> *shown, qint64 ownId,
                                     std::optional<qint64> statut);

    ui::TabBar *tabs() const { return m_tabs; }
    ui::RecordList<Activity> *allList() const { return m_allList; }
    ui::RecordList<Activity> *mineList() const { return m_mineList; }
    ui::DropDown *teamChoice() const { return m_team; }
    FilterChipBar *allChips() const { return m_allChips; }
    FilterChipBar *mineChips() const { return m_mineChips; }
    ui::Button *createButton() const { return m_add; }

private:
    using TeamEntries = QList<std::pair<qint64, QString>>;

    QWidget *allTab();
    QWidget *mineTab();
    ui::RecordList<Activity> *activityList(const QString &emptyText, const QString &name);
    FilterChipBar *statusChips(std::function<void(std::optional<qint64>)> onChoice);
    QWidget *card(const Activity &activity);
    qint64 ownId() const;
    void authChanged();
    void renderTeams(const AsyncValue<QList<Team>> &teams);
    void renderAll();
    void renderMine();
    void chooseTeam();
    void chooseAllStatus(std::optional<qint64> statut);
    void chooseMineStatus(std::optional<qint64> statut);
    void refresh();
    void create();
    void changeStatus(const Activity &activity, qint64 statut);
    static QCoro::Task<> openForm(QPointer<ActivitiesListScreen> self, ProviderContainer *container);
    static QCoro::Task<> sendStatus(QPointer<ActivitiesListScreen> self, ProviderContainer *container, qint64 id,
                                    qint64 statut);

    ProviderContainer &m_container;
    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    ui::TabBar *m_tabs;
    ui::TabViews *m_views;
    ui::Button *m_add;
    ui::DropDown *m_team = nullptr;
    FilterChipBar *m_allChips = nullptr;
    FilterChipBar *m_mineChips = nullptr;
    ui::RecordList<Activity> *m_allList = nullptr;
    ui::RecordList<Activity> *m_mineList = nullptr;
    std::optional<qint64> m_mineStatus;
    // The teams the team filter lists (none before the first list), and the user the cards were
    // built for.
    std::optional<TeamEntries> m_teamEntries;
    std::optional<qint64> m_cardsUser;
    // A new filter is asked: its list shows the placeholders until it arrives.
    bool m_filterChanged = false;
    ProviderSubscription<AuthStatePtr> m_auth;
    ProviderSubscription<AsyncValue<QList<Team>>> m_teams;
    ProviderSubscription<AsyncValue<QList<Activity>>> m_filtered;
    ProviderSubscription<AsyncValue<QList<Activity>>> m_mine;
};

} // namespace kelza
