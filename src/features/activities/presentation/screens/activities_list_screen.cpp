#include "features/activities/presentation/screens/activities_list_screen.h"

#include "core/constants/app_theme.h"
#include "features/activities/application/activities_providers.h"
#include "features/activities/data/activities_repository.h"
#include "features/activities/presentation/screens/create_activity_screen.h"
#include "features/activities/presentation/widgets/activity_card.h"
#include "features/activities/presentation/widgets/activity_status_actions.h"
#include "features/activities/presentation/widgets/activity_status_style.h"
#include "features/auth/application/auth_providers.h"
#include "features/teams/application/teams_providers.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/card_view.h"
#include "platform/ui/chip.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/record_list.h"
#include "platform/ui/screen_action.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/tab_views.h"
#include "shared/paths/activities_paths.h"
#include "shared/widgets/filter_chips.h"

#include <QHash>
#include <QVBoxLayout>

#include <algorithm>

namespace kelza {

namespace {

constexpr int kActivitySkeletonCount = 5;
constexpr int kThreeColumnsFrom = 1100;
constexpr int kActivityTwoColumnsFrom = 720;
const QString kAddText = QStringLiteral("Ajouter une activité");
const QString kAllStatuses = QStringLiteral("Toutes les activités");

using StatusChoice = std::optional<qint64>;

ui::Button *newAddButton(const QString &name)
{
    auto *button = new ui::Button(ui::Button::Kind::Filled, kAddText);
    button->setObjectName(name);
    button->setIconName(QStringLiteral("add"));
    return button;
}

// The state of the own activities: that of the server's list, with the merged records.
AsyncValue<QList<Activity>> mergedState(const AsyncValue<QList<Activity>> &mine, const QList<Activity> &merged)
{
    if (!mine.hasValue())
        return mine;
    const AsyncValue<QList<Activity>> data = AsyncValue<QList<Activity>>::data(merged);
    return mine.isLoading() ? data.asReloading() : data;
}

} // namespace

ActivitiesListScreen::ActivitiesListScreen(ProviderContainer &container, QWidget *parent)
    : ui::Page(container, parent)
    , m_container(container)
    , m_imageLoader(container.read(networkImageLoaderProvider))
    , m_tabs(new ui::TabBar)
    , m_views(new ui::TabViews(2))
    , m_add(newAddButton(QStringLiteral("addActivity")))
{
    setTitle(QStringLiteral("Activités"));
    auto *calendar = ui::Button::icon(QStringLiteral("calendar_month"), QStringLiteral("Calendrier"));
    calendar->setObjectName(QStringLiteral("calendarAction"));
    calendar->setToolTip(QStringLiteral("Calendrier"));
    connect(calendar, &QPushButton::clicked, this,
            [this] { Navigation(m_container).open(activities_paths::calendar()); });
    addAction(calendar);
    connect(m_add, &QPushButton::clicked, this, &ActivitiesListScreen::create);
    addAction(m_add);

    m_tabs->setObjectName(QStringLiteral("activityTabs"));
    m_tabs->addTab(QStringLiteral("Toutes les activités"));
    m_tabs->addTab(QStringLiteral("Mes activités"));
    m_views->setView(0, allTab());
    m_views->setView(1, mineTab());
    connect(m_tabs, &QTabBar::currentChanged, m_views, &ui::TabViews::select);
    addSection(m_tabs, AppSpacing::md);
    addSection(m_views);
    setRefresh([this] { refresh(); });

    m_auth = container.listen(this, authNotifierProvider, [this](const AuthStatePtr &) { authChanged(); });
    m_teams =
        container.listen(this, teamsListProvider, [this](const AsyncValue<QList<Team>> &teams) { renderTeams(teams); });
    m_filtered = container.listen(this, filteredActivitiesProvider,
                                  [this](const AsyncValue<QList<Activity>> &) { renderAll(); });
    m_mine =
        container.listen(this, myActivitiesProvider, [this](const AsyncValue<QList<Activity>> &) { renderMine(); });
    authChanged();
    renderTeams(m_teams.read());
    renderAll();
}

ActivitiesListScreen::~ActivitiesListScreen() = default;

int ActivitiesListScreen::columnsAt(int width)
{
    return width >= kThreeColumnsFrom ? 3 : width >= kActivityTwoColumnsFrom ? 2 : 1;
}

QWidget *ActivitiesListScreen::allTab()
{
    auto *tab = new QWidget;
    auto *column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_team = new ui::DropDown(QStringLiteral("Équipe"));
    m_team->setObjectName(QStringLiteral("activityTeamFilter"));
    m_team->setPrefixIconName(QStringLiteral("groups"));
    connect(m_team, &ui::DropDown::currentIndexChanged, this, &ActivitiesListScreen::chooseTeam);
    m_allChips = statusChips([this](StatusChoice statut) { chooseAllStatus(statut); });
    m_allChips->setObjectName(QStringLiteral("allStatusChips"));
    m_allList = activityList(QStringLiteral("Aucune activité trouvée"), QStringLiteral("allActivities"));
    m_allList->addHeader(m_team, AppSpacing::sm);
    m_allList->addHeader(m_allChips, AppSpacing::md);
    column->addWidget(m_allList);
    return tab;
}

QWidget *ActivitiesListScreen::mineTab()
{
    auto *tab = new QWidget;
    auto *column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_mineChips = statusChips([this](StatusChoice statut) { chooseMineStatus(statut); });
    m_mineChips->setObjectName(QStringLiteral("mineStatusChips"));
    m_mineList =
        activityList(QStringLiteral("Vous n'avez aucune activité pour le moment"), QStringLiteral("myActivities"));
    m_mineList->addHeader(m_mineChips, AppSpacing::md);
    column->addWidget(m_mineList);
    return tab;
}

ui::RecordList<Activity> *ActivitiesListScreen::activityList(const QString &emptyText, const QString &name)
{
    auto *list = new ui::RecordList<Activity>([](const Activity &activity) { return activity.id; });
    list->setObjectName(name);
    list->setSkeleton(kActivitySkeletonCount, tileHeight, AppSpacing::sm);
    // Offered to everyone, managers or not.
    ui::Button *add = newAddButton(name + QStringLiteral("Add"));
    connect(add, &QPushButton::clicked, this, &ActivitiesListScreen::create);
    list->setEmptyState(QStringLiteral("event_busy"), emptyText, std::nullopt, add);
    ui::CardView *cards =
        list->showCards([this](const Activity &activity) { return card(activity); }, &ActivitiesListScreen::columnsAt);
    cards->setEstimatedHeight(tileHeight);
    cards->setSpacing(AppSpacing::sm);
    list->setRefresh([this] { refresh(); });
    list->followServerReturns(m_container);
    return list;
}

FilterChipBar *ActivitiesListScreen::statusChips(std::function<void(StatusChoice)> onChoice)
{
    QList<ChipItem<StatusChoice>> items{{kAllStatuses, std::nullopt}};
    for (qint64 statut = 0; statut <= 3; ++statut)
        items.append({ActivityStatus::label(statut), statut});
    auto *chips = new FilterChips<StatusChoice>(
        items, std::nullopt, [onChoice = std::move(onChoice)](const StatusChoice &statut) { onChoice(statut); });
    for (qint64 statut = 0; statut <= 3; ++statut)
        chips->chips().at(statut + 1)->setIconName(ActivityStatusStyle::of(statut).icon);
    return chips;
}

QWidget *ActivitiesListScreen::card(const Activity &activity)
{
    QWidget *actions = nullptr;
    if (activity.idUtilisateur == ownId() && (activity.statut == 0 || activity.statut == 1)) {
        actions = new ActivityStatusActions(
            activity, [this, activity](qint64 statut) { changeStatus(activity, statut); }, true);
    }
    auto *card = new ActivityCard(
        m_imageLoader.get(), activity,
        [this, id = activity.id] { Navigation(m_container).open(activities_paths::activity(id)); }, actions);
    card->setFixedHeight(tileHeight);
    return card;
}

qint64 ActivitiesListScreen::ownId() const
{
    const AppUser *user = signedInUser(m_auth.read());
    return user ? user->id : -1;
}

void ActivitiesListScreen::authChanged()
{
    m_add->setVisible(isManager(m_auth.read()));
    // The status buttons follow who is signed in: the cards are built again for somebody else only.
    const qint64 user = ownId();
    if (user == m_cardsUser)
        return;
    m_cardsUser = user;
    m_allList->rebuildCards();
    m_mineList->rebuildCards();
    renderMine();
}

void ActivitiesListScreen::renderTeams(const AsyncValue<QList<Team>> &teams)
{
    TeamEntries entries;
    for (const Team &team : teams.hasValue() ? teams.value() : QList<Team>())
        entries.append({team.id, team.nom});
    // The entries are put again only when the teams listed changed (an open list stays open).
    if (entries == m_teamEntries)
        return;
    m_teamEntries = entries;
    const std::optional<qint64> chosen = m_container.read(activityFilterProvider).teamId;
    const QSignalBlocker quiet(m_team);
    m_team->clear();
    m_team->addItem(QStringLiteral("Toutes les équipes"));
    for (const auto &[id, name] : std::as_const(entries))
        m_team->addItem(name, id);
    m_team->setCurrentIndex(0);
    if (chosen)
        m_team->setCurrentValue(*chosen);
}

void ActivitiesListScreen::renderAll()
{
    const AsyncValue<QList<Activity>> state = m_filtered.read();
    // A new filter shows the placeholders until its list arrives; a refresh keeps the rows.
    if (m_filterChanged && state.isLoading()) {
        m_allList->setValue(AsyncValue<QList<Activity>>::loading());
    } else {
        m_filterChanged = false;
        m_allList->setValue(state);
    }
    renderMine();
}

void ActivitiesListScreen::renderMine()
{
    const AsyncValue<QList<Activity>> mine = m_mine.read();
    const AsyncValue<QList<Activity>> shown = m_filtered.read();
    if (!mine.hasValue()) {
        m_mineList->setValue(mine);
        return;
    }
    m_mineList->setValue(
        mergedState(mine, mergedOwn(mine.value(), shown.hasValue() ? &shown.value() : nullptr, ownId(), m_mineStatus)));
}

QList<Activity> ActivitiesListScreen::mergedOwn(const QList<Activity> &mine, const QList<Activity> *shown, qint64 ownId,
                                                std::optional<qint64> statut)
{
    QList<qint64> order;
    QHash<qint64, Activity> byId;
    auto put = [&order, &byId](const Activity &activity) {
        if (!byId.contains(activity.id))
            order.append(activity.id);
        byId.insert(activity.id, activity);
    };
    for (const Activity &activity : mine)
        put(activity);
    if (shown) {
        for (const Activity &activity : *shown) {
            if (activity.idUtilisateur == ownId)
                put(activity);
        }
    }
    QList<Activity> merged;
    for (const qint64 id : std::as_const(order)) {
        const Activity &activity = byId.value(id);
        if (!statut || activity.statut == *statut)
            merged.append(activity);
    }
    std::stable_sort(merged.begin(), merged.end(), [](const Activity &a, const Activity &b) {
        return a.date.value_or(QString()) > b.date.value_or(QString());
    });
    return merged;
}

void ActivitiesListScreen::chooseTeam()
{
    const QVariant team = m_team->currentValue();
    const ActivityFilter filter = m_container.read(activityFilterProvider);
    m_filterChanged = true;
    m_container.read(activityFilterProvider.notifier())
        ->setState(filter.copyWith(team.isValid() ? std::optional<qint64>(team.toLongLong()) : std::nullopt,
                                   std::nullopt, !team.isValid()));
}

void ActivitiesListScreen::chooseAllStatus(std::optional<qint64> statut)
{
    const ActivityFilter filter = m_container.read(activityFilterProvider);
    // A second tap on the chosen status clears it.
    const std::optional<qint64> next = statut == filter.statut ? std::nullopt : statut;
    static_cast<FilterChips<StatusChoice> *>(m_allChips)->setSelected(next);
    m_filterChanged = true;
    m_container.read(activityFilterProvider.notifier())->setState(filter.copyWith(std::nullopt, next, false, !next));
}

void ActivitiesListScreen::chooseMineStatus(std::optional<qint64> statut)
{
    m_mineStatus = statut == m_mineStatus ? std::nullopt : statut;
    static_cast<FilterChips<StatusChoice> *>(m_mineChips)->setSelected(m_mineStatus);
    renderMine();
}

void ActivitiesListScreen::refresh()
{
    m_container.invalidate(filteredActivitiesProvider);
    m_container.invalidate(myActivitiesProvider);
}

void ActivitiesListScreen::create()
{
    ui::ScreenAction::detached(this, openForm(this, &m_container));
}

QCoro::Task<> ActivitiesListScreen::openForm(QPointer<ActivitiesListScreen> self, ProviderContainer *container)
{
    const std::any saved = co_await Navigation(*container).pushPage(new CreateActivityScreen(*container));
    const bool *done = std::any_cast<bool>(&saved);
    if (self && done && *done)
        self->refresh();
}

void ActivitiesListScreen::changeStatus(const Activity &activity, qint64 statut)
{
    ui::ScreenAction::detached(this, sendStatus(this, &m_container, activity.id, statut),
                               [this](const QString &message) { ui::showSnack(this, message, true); });
}

QCoro::Task<> ActivitiesListScreen::sendStatus(QPointer<ActivitiesListScreen> self, ProviderContainer *container,
                                               qint64 id, qint64 statut)
{
    const std::shared_ptr<ActivitiesRepository> repository = container->read(activitiesRepositoryProvider);
    // Named: GCC 12 destroys twice an aggregate temporary of a full-expression holding co_await.
    const ActivityChanges changes{.statut = statut};
    co_await repository->update(id, changes);
    if (self)
        self->refresh();
}

} // namespace kelza
