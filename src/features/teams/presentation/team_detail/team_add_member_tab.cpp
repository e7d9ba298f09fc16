/*
 * Lists users page by page and adds a chosen one to the team. Search and genre travel in the page
 * query, whereas people already in the team are left out afterwards by a filter on the loaded
 * records. integrate() opens a sheet for the type, post and category, and add() sends them.
 * Success invalidates the team's detail, whose subscription runs leaveOutMembers() again, so the
 * new member drops out of the list.
 */
#include "features/teams/presentation/team_detail/team_add_member_tab.h"

#include "core/constants/app_theme.h"
#include "features/teams/application/team_people.h"
#include "features/teams/application/teams_providers.h"
#include "features/teams/data/teams_repository.h"
#include "platform/media/network_image_loader.h"
#include "platform/system/sleeper_provider.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/button.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/record_list.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/theme_manager.h"
#include "shared/paths/players_paths.h"
#include "shared/utils/football_constants.h"
#include "shared/widgets/people_filters.h"
#include "shared/widgets/person_card.h"
#include "shared/widgets/surface_card.h"

#include <QSet>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kCandidateSkeletonCount = 3;
constexpr int kCandidateSkeletonHeight = 220; // kit: allow the placeholder of a candidate's card

} // namespace

// The drop-downs start from the defaults in m_integration and are connected only afterwards, so
// filling them cannot overwrite those defaults.
IntegrationSheet::IntegrationSheet(const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_type(new ui::DropDown(QStringLiteral("Type de poste")))
    , m_poste(new ui::DropDown(QStringLiteral("Poste")))
    , m_categorie(new ui::DropDown(QStringLiteral("Catégorie")))
    , m_confirm(new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Intégrer à mon équipe")))
{
    setObjectName(QStringLiteral("integrationSheet"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(AppSpacing::lg, AppSpacing::xs, AppSpacing::lg, AppSpacing::lg);
    column->setSpacing(AppSpacing::form);
    auto *title = new ui::Label(QStringLiteral("Intégrer ") + name,
                                [](const ui::ThemeData &t) { return t.textTheme.titleLarge; });
    title->setObjectName(QStringLiteral("integrationTitle"));
    title->setWordWrap(true);
    column->addWidget(title);

    for (const football_constants::PostGroup &group : football_constants::footballPositions())
        m_type->addItem(group.type, group.type);
    m_type->setCurrentValue(m_integration.type);
    column->addWidget(m_type);
    // Needs the type in m_integration, and has to come before the default post is selected, since
    // it supplies the entries to select from.
    fillPosts();
    m_poste->setCurrentValue(m_integration.poste);
    column->addWidget(m_poste);
    for (const QString &category : football_constants::ageCategories())
        m_categorie->addItem(category, category);
    m_categorie->setCurrentValue(m_integration.categorie);
    column->addWidget(m_categorie);

    m_confirm->setIconName(QStringLiteral("person_add"));
    column->addWidget(m_confirm);

    connect(m_type, &ui::DropDown::currentIndexChanged, this, [this] {
        const QString type = m_type->currentValue().toString();
        // Choosing the same type again keeps the chosen post; a refill would put it back to the
        // first one.
        if (type == m_integration.type)
            return;
        // Stored before the refill, because fillPosts() picks the group by m_integration.type.
        m_integration.type = type;
        fillPosts();
        m_poste->setCurrentIndex(0);
        // Copied by hand, since setCurrentIndex(0) need not signal: the refill may have made index
        // 0 current already, while signals were blocked.
        m_integration.poste = m_poste->currentValue().toString();
    });
    connect(m_poste, &ui::DropDown::currentIndexChanged, this, [this] {
        // A negative index means no selection; the last post is then kept.
        if (m_poste->currentIndex() >= 0)
            m_integration.poste = m_poste->currentValue().toString();
    });
    connect(m_categorie, &ui::DropDown::currentIndexChanged, this,
            [this] { m_integration.categorie = m_categorie->currentValue().toString(); });
    connect(m_confirm, &QPushButton::clicked, this, &IntegrationSheet::confirmed);
}

// Lists the posts of the type in m_integration; a type without a group leaves the list empty.
// Signals are blocked, so that clearing and refilling do not write passing values into
// m_integration.poste. The caller selects a post afterwards.
void IntegrationSheet::fillPosts()
{
    const QSignalBlocker blocker(m_poste);
    m_poste->clear();
    for (const football_constants::PostGroup &group : football_constants::footballPositions()) {
        if (group.type != m_integration.type)
            continue;
        for (const QString &post : group.posts)
            m_poste->addItem(post, post);
    }
}

TeamAddMemberTab::TeamAddMemberTab(ProviderContainer &container, Team team, LocationOpener open, QWidget *parent)
    : ui::Page(container, parent)
    , m_team(std::move(team))
    , m_open(openerOr(std::move(open), container))
    , m_imageLoader(container.read(networkImageLoaderProvider))
    , m_list(new ui::RecordList<PlayerUser>([](const PlayerUser &user) { return user.id; }))
    , m_addition(this, {.setBusy = {}, .showError = [this](const QString &error) { showErrorSnack(this, error); }})
{
    PeopleFiltersOptions options;
    // The assignment is passed as a function so that setFilter() can follow it with the new
    // request.
    options.onSearch = [this](const QString &text) { setFilter([this, text] { m_search = text; }); };
    options.onGenre = [this](const std::optional<QString> &v) { setFilter([this, v] { m_genre = v; }); };
    m_filters = new PeopleFilters(options, container.read(sleeperProvider));

    m_list->setObjectName(QStringLiteral("addMemberList"));
    m_list->addHeader(
        new SurfaceCard(m_filters, QMargins(AppSpacing::md, AppSpacing::md, AppSpacing::md, AppSpacing::md)),
        AppSpacing::sm);
    m_list->setSkeleton(kCandidateSkeletonCount, kCandidateSkeletonHeight, AppSpacing::sm);
    // The text speaks of this page because members are removed after loading: a page made up of
    // members shows nobody, even if another page has candidates.
    m_list->setEmptyState(QStringLiteral("person_search"), QStringLiteral("Aucun utilisateur à ajouter"),
                          QStringLiteral("Tous les utilisateurs de cette page font déjà partie de votre équipe."));
    m_list->showCards([this](const PlayerUser &user) { return userCard(user); });
    addSection(m_list);
    setRefresh([this] { m_list->refresh(); });

    // Subscribed before leaveOutMembers(), which reads m_detail. The filter in turn is in place
    // before watchPages() starts loading, so the first page does not show current members.
    m_detail =
        container.listen(this, teamDetailProvider(m_team.id), [this](const AsyncValue<Team> &) { leaveOutMembers(); });
    leaveOutMembers();
    // The query is built anew for each requested page, from the search and genre of that moment.
    // The page function is held by reference, so what the provider points to must live as long as
    // the list uses it.
    m_list->watchPages(
        container,
        [this, &usersPage = *container.read(teamPeopleProvider).usersPage](qint64 page) {
            return usersPage(query(page));
        },
        [](const UserPage &page) {
            return ui::ServerPage<PlayerUser>{page.data, page.currentPage, page.lastPage, page.total};
        });
}

// The members given here count only while the detail provider has no value, because
// leaveOutMembers() prefers the detail.
void TeamAddMemberTab::setTeam(const Team &team)
{
    m_team = team;
    leaveOutMembers();
}

UserQuery TeamAddMemberTab::query() const
{
    return query(m_list->page());
}

UserQuery TeamAddMemberTab::query(qint64 page) const
{
    // The two empty criteria have no control on this tab, where only search and genre are
    // connected.
    return UserQuery{m_search, m_genre, std::nullopt, std::nullopt, page};
}

void TeamAddMemberTab::setFilter(const std::function<void()> &change)
{
    // Must come before requery(), since the query reads the members that this changes.
    change();
    m_list->requery();
}

QList<PlayerUser> TeamAddMemberTab::shownUsers() const
{
    return m_list->hasRecords() ? m_list->filteredRecords() : QList<PlayerUser>();
}

void TeamAddMemberTab::leaveOutMembers()
{
    const AsyncValue<Team> detail = m_detail.read();
    QSet<qint64> memberIds;
    for (const TeamMember &member : detail.hasValue() ? detail.value().members : m_team.members)
        memberIds.insert(member.user.id);
    // The set is copied into the filter, which stays valid after this function returns. With
    // members 5 and 9, a page of users 3, 5 and 8 shows 3 and 8.
    m_list->setFilter([memberIds](const PlayerUser &user) { return !memberIds.contains(user.id); });
}

QWidget *TeamAddMemberTab::userCard(const PlayerUser &user)
{
    const qint64 userId = user.id;
    const std::optional<PlayerPosition> main = user.mainPosition();
    PersonCardData data;
    data.name = user.fullName();
    data.avatar = user.avatar;
    // Without a main position, the card's post and category stay unset.
    if (main) {
        data.poste = main->poste;
        data.categorie = main->categorie;
    }
    data.age = user.age();
    data.genre = user.genre;
    data.user = user;
    auto *integrate = new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Intégrer à mon équipe"));
    integrate->setIconName(QStringLiteral("person_add"));
    integrate->setObjectName(QStringLiteral("integrateButton"));
    // The button above hides the method of the same name, hence `this->`. The user is captured by
    // value, as the record passed in may be gone by the click.
    connect(integrate, &QPushButton::clicked, this, [this, user] { this->integrate(user); });
    data.actions.append(integrate);
    data.onTap = [this, userId] { m_open(players_paths::profile(userId)); };
    // The card gets a plain pointer; m_imageLoader holds the loader for as long as the tab lives.
    data.imageLoader = m_imageLoader.get();
    auto *card = new PersonCard(std::move(data));
    card->setObjectName(QStringLiteral("userCard"));
    card->setProperty("userId", userId);
    return card;
}

ui::BottomSheet *TeamAddMemberTab::integrate(const PlayerUser &user)
{
    auto *content = new IntegrationSheet(user.fullName());
    ui::BottomSheet *sheet = ui::BottomSheet::open(this, content);
    connect(content, &IntegrationSheet::confirmed, sheet, [sheet, content] {
        const Integration chosen = content->integration();
        // The sheet's result is a QVariant, so the choices travel as a list. Its order, type,
        // post, category, is the one in which the handler below reads them back.
        sheet->done(QVariantList{chosen.type, chosen.poste, chosen.categorie});
    });
    connect(sheet, &ui::BottomSheet::finished, this, [this, user](const QVariant &result) {
        const QVariantList values = result.toList();
        // Closing the sheet without confirming gives no list of three values, and nobody is added.
        if (values.size() != 3)
            return;
        add(user, Integration{values.at(0).toString(), values.at(1).toString(), values.at(2).toString()});
    });
    return sheet;
}

void TeamAddMemberTab::add(const PlayerUser &user, const Integration &integration)
{
    // One addition at a time for the whole tab: confirming another user while one is being added
    // does nothing.
    if (m_addition.isRunning())
        return;
    // The id and the message are fixed before the request, so the success step refreshes the team
    // that was added to and names it as it was then, even if setTeam() is called meanwhile.
    const qint64 teamId = m_team.id;
    const AsyncValue<Team> detail = m_detail.read();
    const QString teamName = detail.hasValue() ? detail.value().nom : m_team.nom;
    const QString joined = user.fullName() + QStringLiteral(" a rejoint ") + teamName + QStringLiteral(".");
    // addMember() takes category, post, type, the reverse of the order in Integration; mixing up
    // these texts could go unnoticed by the compiler.
    m_addition.run(container()
                       .read(teamsRepositoryProvider)
                       ->addMember(teamId, user.id, integration.categorie, integration.poste, integration.type),
                   [this, teamId, joined] {
                       container().invalidate(teamDetailProvider(teamId));
                       container().invalidate(teamMembersProvider(teamId));
                       container().invalidate(teamMemberStatsProvider(teamId));
                       ui::showSnack(this, joined);
                   });
}

} // namespace kelza
