/*
 * Shows one team from three listened providers: the server's team, the cached team and the sign-in
 * state, whose changes all lead to render. render chooses between the fresh team, a kept error
 * panel, the cached team and the loading or error state. showTeam then either builds the page or
 * passes the new team to the tabs that take one. The tab list, the tab bar and the stack share one
 * index, which buildTabs sets up and clearBody takes down together. The menu works on the team and
 * relation stored last and reaches tabs through switchTo.
 */
#include "features/teams/presentation/team_detail/team_detail_screen.h"

#include "features/auth/application/auth_providers.h"
#include "features/teams/application/teams_providers.h"
#include "features/teams/presentation/dashboard/team_dashboard_tab.h"
#include "features/teams/presentation/team_detail/create_member_dialog.h"
#include "features/teams/presentation/team_detail/team_add_member_tab.h"
#include "features/teams/presentation/team_detail/team_competitions_tab.h"
#include "features/teams/presentation/team_detail/team_header.h"
#include "features/teams/presentation/team_detail/team_members_tab.h"
#include "features/teams/presentation/team_detail/team_performances_tab.h"
#include "platform/ui/async_view.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/scroll_away_header.h"
#include "platform/ui/scrolling_tab_bar.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"
#include "shared/paths/activities_paths.h"
#include "shared/paths/matches_paths.h"
#include "shared/paths/plans_paths.h"
#include "shared/paths/teams_paths.h"
#include "shared/widgets/surface_card.h"

#include <QAbstractScrollArea>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kMenuColumns = 3;
constexpr int kTeamPageSkeletonCount = 3;
constexpr int kTeamPageSkeletonHeight = 150; // kit: allow the placeholder of a team's header

struct MenuEntry
{
    QString icon;
    QString label;
    std::function<void()> action;
};

// A tile of the team menu: the icon above its label, 1.15 times as wide as high.
class MenuTileCard : public SurfaceCard
{
public:
    MenuTileCard(const MenuEntry &entry, std::function<void()> onTap)
        : SurfaceCard(content(entry), QMargins(AppSpacing::xs, AppSpacing::grid, AppSpacing::xs, AppSpacing::grid),
                      std::move(onTap))
    {
        setObjectName(QStringLiteral("teamMenuTile"));
        setProperty("label", entry.label);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

    bool hasHeightForWidth() const override { return true; }
    // A width of 230 gives 230 / 1.15 = 200. If the content needs more, say 210 for a label that
    // wraps, that minimum wins and the tile drops the ratio.
    int heightForWidth(int width) const override { return qMax(int(width / 1.15), minimumSizeHint().height()); }

private:
    // Static because it runs in the constructor's initialiser list, before the base class it feeds
    // exists.
    static QWidget *content(const MenuEntry &entry)
    {
        auto *box = new QWidget;
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(AppSpacing::xs);
        column->addStretch(1);
        column->addWidget(new ui::GlyphIcon(
                              entry.icon, 28,
                              [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return t.colorScheme.primary; },
                              box),
                          0, Qt::AlignHCenter);
        auto *label = new ui::Label(
            entry.label, [](const ui::ThemeData &t) { return t.textTheme.labelLarge; }, box);
        label->setAlignment(Qt::AlignHCenter);
        label->setWordWrap(true);
        column->addWidget(label);
        column->addStretch(1);
        return box;
    }
};

// The scroll area a tab's page scrolls with: the tab itself, or its own scroll area.
QAbstractScrollArea *scrollAreaOf(QWidget *tab)
{
    if (auto *area = qobject_cast<QAbstractScrollArea *>(tab))
        return area;
    // Only direct children count, so a scroll area nested deeper in the tab is not picked by
    // mistake. The result is null for a null tab or one without such a child.
    return tab ? tab->findChild<QAbstractScrollArea *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

TeamDetailScreen::TeamDetailScreen(ProviderContainer &container, qint64 id, TeamTab initialTab, QWidget *parent,
                                   LocationOpener open)
    : ui::Page(container, parent)
    , m_id(id)
    , m_initialTab(initialTab)
    , m_open(openerOr(std::move(open), container))
{
    setTitle(QStringLiteral("Équipe"));
    m_menuButton = ui::Button::icon(QStringLiteral("more_vert"), QStringLiteral("Menu de l'équipe"), this);
    m_menuButton->setObjectName(QStringLiteral("teamMenuButton"));
    m_menuButton->setToolTip(QStringLiteral("Menu de l'équipe"));
    // Stays hidden until showTeam has a team to act on; render hides it again when the page falls
    // back to loading or an error.
    m_menuButton->hide();
    connect(m_menuButton, &QPushButton::clicked, this, [this] { openMenu(); });
    addAction(m_menuButton);

    // The tabs scroll by themselves under the header, across the page's width.
    setBodyMargins({});
    setMaxWidth(QWIDGETSIZE_MAX);
    m_view = new ui::AsyncView;
    // The callback only invalidates the detail provider; the new state comes back through the
    // m_detail listener.
    m_view->setStandardStates(kTeamPageSkeletonCount, kTeamPageSkeletonHeight,
                              [this] { this->container().invalidate(teamDetailProvider(m_id)); });
    addFillingSection(m_view);

    m_detail = container.listen(this, teamDetailProvider(id), [this](const AsyncValue<Team> &) { render(); });
    m_cached =
        container.listen(this, cachedTeamProvider(id), [this](const AsyncValue<std::optional<Team>> &) { render(); });
    m_auth = container.listen(this, authNotifierProvider, [this](const AuthStatePtr &) { render(); });
    // Comes after the three subscriptions because render reads m_detail and m_cached, and showTeam
    // reads m_auth.
    render();
}

std::optional<TeamTab> TeamDetailScreen::currentTab() const
{
    // The bar is null while no page is built, and a QTabBar without tabs reports -1, so both cases
    // give no tab instead of reading outside m_tabs.
    if (!m_tabBar || m_tabBar->currentIndex() < 0 || m_tabBar->currentIndex() >= m_tabs.size())
        return std::nullopt;
    return m_tabs.at(m_tabBar->currentIndex());
}

// Moves the tab bar only; its currentChanged handler brings the stack and the scroll area along. A
// tab the user may not see has index -1 and is ignored.
void TeamDetailScreen::switchTo(TeamTab tab)
{
    const qsizetype index = m_tabs.indexOf(tab);
    if (index >= 0 && m_tabBar)
        m_tabBar->setCurrentIndex(int(index));
}

QWidget *TeamDetailScreen::tabView(TeamTab tab) const
{
    // Works because buildTabs adds the views to the stack in the order of m_tabs.
    const qsizetype index = m_tabs.indexOf(tab);
    return index >= 0 && m_stack ? m_stack->widget(int(index)) : nullptr;
}

// Drops the page and every pointer into it in one go, so nothing is left pointing at widgets of
// the old page. The null m_page makes the next showTeam build a new one.
void TeamDetailScreen::clearBody()
{
    m_view->setDataView(nullptr);
    m_page = nullptr;
    m_headerSlot = nullptr;
    m_scrollAway = nullptr;
    m_tabBar = nullptr;
    m_stack = nullptr;
    m_tabs.clear();
    // With no team stored, the next showTeam treats the header as changed and fills the new, empty
    // slot. Until then openMenu returns null.
    m_team.reset();
    m_membersTab = nullptr;
    m_addTab = nullptr;
    m_competitionsTab = nullptr;
}

// The order of the checks is the priority: a detail value, an error panel during a retry, the
// cached team, then loading or error. Each early return leaves the current page standing, or
// updated by showTeam.
void TeamDetailScreen::render()
{
    const AsyncValue<Team> detail = m_detail.read();
    if (detail.hasValue()) {
        showTeam(detail.value());
        return;
    }
    // A retry keeps the error panel until its result arrives.
    const bool showsError = m_view->face() == ui::AsyncView::Face::Error;
    // Returns before the cache is looked at, so the cached team does not replace the error panel
    // during a retry either.
    if (detail.isLoading() && showsError)
        return;
    // Until the server answers (or is found unreachable), the cached team shows at once.
    const AsyncValue<std::optional<Team>> cached = m_cached.read();
    // The cache must have answered and its answer must hold a team. It counts only while the
    // detail is loading: a detail that failed without a value leads to the error panel below.
    if (detail.isLoading() && cached.hasValue() && cached.value()) {
        showTeam(*cached.value());
        return;
    }
    clearBody();
    setTitle(QStringLiteral("Équipe"));
    m_menuButton->hide();
    if (detail.hasError())
        m_view->showError(detail.error());
    else
        m_view->showLoading();
}

// Runs for each new team value and each sign-in change, so it updates an existing page where it
// can. A rebuild would lose the selected tab and whatever state the tabs hold.
void TeamDetailScreen::showTeam(const Team &team)
{
    const TeamRelation relation = TeamRelation::of(signedInUser(m_auth.read()), team);
    const QList<TeamTab> tabs = visibleTeamTabs(relation);
    setTitle(team.nom);
    m_menuButton->show();
    // The tabs start afresh when their number changes (after a sign-in or a sign-out).
    if (!m_page || tabs.size() != m_tabs.size()) {
        // Must come before the assignments below, since it nulls the same pointers.
        clearBody();
        m_page = new QWidget;
        auto *column = new QVBoxLayout(m_page);
        column->setContentsMargins(AppSpacing::md, AppSpacing::xs, AppSpacing::md, 0);
        column->setSpacing(0);
        // The header, centred and at most a page's width.
        auto *header = new QWidget;
        auto *headerRow = new QHBoxLayout(header);
        headerRow->setContentsMargins(0, 0, 0, 0);
        auto *headerHolder = new QWidget(header);
        headerHolder->setMaximumWidth(AppBreakpoints::pageMaxWidth);
        headerHolder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        m_headerSlot = new QVBoxLayout(headerHolder);
        m_headerSlot->setContentsMargins(0, 0, 0, AppSpacing::xs);
        // The holder takes the width first, up to its maximum; what is left beyond that is shared
        // by the two side stretches, which centres it.
        headerRow->addStretch(0);
        headerRow->addWidget(headerHolder, 1);
        headerRow->addStretch(0);
        m_tabBar = new ui::TabBar;
        m_tabBar->setObjectName(QStringLiteral("teamTabs"));
        m_stack = new QStackedWidget;
        // The header scrolls away with the tab shown; the tab bar then stays at the top.
        m_scrollAway = new ui::ScrollAwayHeader(header, new ui::ScrollingTabBar(m_tabBar), m_stack, m_page);
        column->addWidget(m_scrollAway, 1);
        // The stack, the scroll-away header and this connection have to exist before buildTabs,
        // because adding the first tab already emits currentChanged.
        connect(m_tabBar, &QTabBar::currentChanged, this, [this](int index) {
            m_stack->setCurrentIndex(index);
            m_scrollAway->setScrollArea(scrollAreaOf(m_stack->widget(index)));
        });
        m_view->setDataView(m_page);
        buildTabs(team, relation);
    } else {
        // The members, add and competitions tabs hold team data and need the new version; a tab
        // that was not built for this user is null. The dashboard and performances tabs were built
        // from the team's id, so no team is passed to them.
        if (m_membersTab)
            m_membersTab->setTeam(team);
        if (m_addTab)
            m_addTab->setTeam(team);
        if (m_competitionsTab)
            m_competitionsTab->setTeam(team);
    }
    m_view->showData();
    // The header is built again only when what it shows changed (a logo upload under way in it
    // stays).
    const bool headerChanged = !m_team || *m_team != team || m_relation != relation;
    // Stored after the comparison, which needs the former values. The menu and its actions read
    // the team and relation from here.
    m_team = team;
    m_relation = relation;
    if (headerChanged) {
        // The header has no update of its own, so the old one is removed and a new one takes its
        // slot.
        clearLayout(m_headerSlot);
        m_headerSlot->addWidget(new TeamHeader(container(), team, relation));
    }
}

// Expects an empty tab bar and stack. One pass over the visible tabs gives each the same position
// in m_tabs, the bar and the stack, on which switchTo, tabView and the currentChanged handler
// rely.
void TeamDetailScreen::buildTabs(const Team &team, const TeamRelation &relation)
{
    m_tabs = visibleTeamTabs(relation);
    for (const TeamTab tab : std::as_const(m_tabs)) {
        QWidget *view = nullptr;
        switch (tab) {
        case TeamTab::dashboard:
            view = new TeamDashboardTab(container(), team.id, nullptr, m_open);
            break;
        case TeamTab::members:
            view = m_membersTab = new TeamMembersTab(container(), team, relation.owner, m_open);
            break;
        case TeamTab::add:
            view = m_addTab = new TeamAddMemberTab(container(), team, m_open);
            break;
        case TeamTab::performances:
            view = new TeamPerformancesTab(container(), team.id, relation.owner, m_open);
            break;
        case TeamTab::competitions:
            view = m_competitionsTab = new TeamCompetitionsTab(container(), team, m_open);
            break;
        }
        // The view goes in before its tab: the first addTab makes index 0 current, and the handler
        // then looks up the widget at that index.
        m_stack->addWidget(view);
        m_tabBar->addTab(teamTabLabel(tab));
    }
    // The tab requested at construction is used again on each rebuild, so a sign-in that changes
    // the number of tabs leads back to it.
    const int initial = initialTeamTabIndex(m_tabs, m_initialTab);
    m_tabBar->setCurrentIndex(initial);
    // If the initial index is 0, the bar is already there and emits nothing, so the stack and the
    // scroll area are set directly.
    m_stack->setCurrentIndex(initial);
    m_scrollAway->setScrollArea(scrollAreaOf(m_stack->widget(initial)));
}

// The entries are put together at each opening from the stored relation, so they fit the user of
// that moment. Returns null while no team is shown.
ui::BottomSheet *TeamDetailScreen::openMenu()
{
    if (!m_team)
        return nullptr;
    const bool owner = m_relation.owner;
    QList<MenuEntry> entries{
        {QStringLiteral("dashboard"), QStringLiteral("Tableau de bord"), [this] { switchTo(TeamTab::dashboard); }},
        {QStringLiteral("event_note"), QStringLiteral("Nos activités"), [this] { m_open(activities_paths::list()); }},
        {QStringLiteral("sports_soccer"), QStringLiteral("Nos matchs"), [this] { m_open(matches_paths::list()); }},
        {QStringLiteral("calendar_month"), QStringLiteral("Notre calendrier"),
         [this] { m_open(activities_paths::calendar()); }},
        {QStringLiteral("groups"), QStringLiteral("Gestion des membres"), [this] { switchTo(TeamTab::members); }},
        {QStringLiteral("emoji_events"), QStringLiteral("Nos compétitions"),
         [this] { switchTo(TeamTab::competitions); }},
    };
    if (owner) {
        entries.append(
            {QStringLiteral("person_add"), QStringLiteral("Ajouter un membre"), [this] { switchTo(TeamTab::add); }});
        entries.append({QStringLiteral("how_to_reg"), QStringLiteral("Créer un membre"), [this] {
                            // Checked again at the tap, since render may have cleared the team
                            // while the sheet was open.
                            if (m_team)
                                showCreateMemberDialog(this, container(), *m_team);
                        }});
    }
    entries.append(
        {QStringLiteral("shield"), QStringLiteral("Liste des équipes"), [this] { m_open(teams_paths::list()); }});
    entries.append(
        {QStringLiteral("workspace_premium"), QStringLiteral("Abonnements"), [this] { m_open(plans_paths::list()); }});

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("teamMenu"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(AppSpacing::lg, AppSpacing::xxs, AppSpacing::lg, AppSpacing::lg);
    column->setSpacing(AppSpacing::form);
    column->addWidget(new ui::Label(
        QStringLiteral("Menu de l'équipe"), [](const ui::ThemeData &t) { return t.textTheme.titleLarge; }, content));
    auto *grid = new QGridLayout;
    grid->setSpacing(AppSpacing::grid);
    column->addLayout(grid);
    // The sheet the tiles close, once it is open.
    auto sheetOf = std::make_shared<QPointer<ui::BottomSheet>>();
    for (int i = 0; i < entries.size(); ++i) {
        const MenuEntry entry = entries.at(i);
        // The tiles are made before the sheet exists, so they share one pointer that is filled
        // once open returns. The sheet is told to close first; then the action runs, which may
        // open a page or a dialog.
        auto *tile = new MenuTileCard(entry, [sheetOf, action = entry.action] {
            if (*sheetOf)
                (*sheetOf)->done();
            action();
        });
        // Fills row by row: i = 7 gives row 7 / 3 = 2 and column 7 % 3 = 1. An owner's ten entries
        // take four rows, the eight of other users three.
        grid->addWidget(tile, i / kMenuColumns, i % kMenuColumns);
    }
    // Equal stretch shares the sheet's width evenly between the columns.
    for (int c = 0; c < kMenuColumns; ++c)
        grid->setColumnStretch(c, 1);
    ui::BottomSheet *sheet = ui::BottomSheet::open(this, content);
    *sheetOf = sheet;
    return sheet;
}

} // namespace kelza
