/*
 * Shows a team's members as a filtered, sorted and paged list of cards, fed by two provider
 * subscriptions: the team's detail and the members' counters. The list does the filtering, sorting
 * and paging; the tab hands it values and callbacks. A card copies what it shows when it is built,
 * so a change of counters or of manager discards the cards it touches. The header with the count
 * follows the list's shown signal. A removal goes to the repository and then invalidates the
 * providers, so the new state arrives through the subscriptions.
 */
#include "features/teams/presentation/team_detail/team_members_tab.h"

#include "core/constants/app_theme.h"
#include "features/teams/application/teams_providers.h"
#include "features/teams/data/teams_repository.h"
#include "features/teams/presentation/team_detail/create_member_dialog.h"
#include "platform/media/network_image_loader.h"
#include "platform/system/sleeper_provider.h"
#include "platform/ui/button.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/record_list.h"
#include "platform/ui/theme_manager.h"
#include "shared/paths/players_paths.h"
#include "shared/widgets/people_filters.h"
#include "shared/widgets/person_card.h"
#include "shared/widgets/section_header.h"
#include "shared/widgets/surface_card.h"

#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kMemberSkeletonCount = 3;
constexpr int kMemberSkeletonHeight = 240; // kit: allow the placeholder of a member's card

// The singular holds for 0 and 1 ("0 membre", "1 membre"); the "s" starts at 2.
QString membersTitle(qsizetype count)
{
    return QString::number(count) + QStringLiteral(" membre") + (count >= 2 ? QStringLiteral("s") : QString());
}

} // namespace

TeamMembersTab::TeamMembersTab(ProviderContainer &container, Team team, bool isOwner, LocationOpener open,
                               QWidget *parent)
    : ui::Page(container, parent)
    , m_team(std::move(team))
    , m_isOwner(isOwner)
    , m_open(openerOr(std::move(open), container))
    , m_imageLoader(container.read(networkImageLoaderProvider))
    , m_header(new QWidget)
    , m_headerSlot(new QVBoxLayout(m_header))
    , m_list(new ui::RecordList<TeamMember>([](const TeamMember &member) { return member.user.id; }))
    , m_removal(this, {.setBusy = {}, .showError = [this](const QString &error) { showErrorSnack(this, error); }})
{
    PeopleFiltersOptions options;
    options.showCategorie = true;
    options.onSearch = [this](const QString &text) { setFilter([this, text] { m_filter.query = text; }); };
    options.onGenre = [this](const std::optional<QString> &v) { setFilter([this, v] { m_filter.genre = v; }); };
    options.onCategorie = [this](const std::optional<QString> &v) { setFilter([this, v] { m_filter.categorie = v; }); };
    m_filters = new PeopleFilters(options, container.read(sleeperProvider));
    m_headerSlot->setContentsMargins(0, 0, 0, 0);

    m_list->setObjectName(QStringLiteral("membersList"));
    m_list->addHeader(
        new SurfaceCard(m_filters, QMargins(AppSpacing::md, AppSpacing::md, AppSpacing::md, AppSpacing::md)), 0);
    m_list->addHeader(m_header, 0);
    m_list->setSkeleton(kMemberSkeletonCount, kMemberSkeletonHeight, AppSpacing::sm);
    m_list->setEmptyState(QStringLiteral("group_off"), QStringLiteral("Aucun membre"),
                          QStringLiteral("Aucun membre ne correspond à votre recherche."));
    m_list->showCards([this](const TeamMember &member) { return memberCard(member); });
    // The predicate reads m_filter through `this` each time it runs, so a new filter needs only
    // refilter(), not a new predicate.
    m_list->setFilter([this](const TeamMember &member) { return m_filter.accepts(member); });
    m_list->setSort(&familyNameLess);
    m_list->setPageSize(MemberPaging::pageSize, MemberPaging::maxPages);
    connect(m_list, &ui::ListTemplate::shown, this, [this] { renderHeader(); });
    addSection(m_list);

    const qint64 teamId = m_team.id;
    // The lambda writes this->container() because the constructor's parameter hides the method of
    // that name.
    m_list->setRefresh([this, teamId] {
        this->container().invalidate(teamDetailProvider(teamId));
        this->container().invalidate(teamMemberStatsProvider(teamId));
    });
    m_list->followServerReturns(container);
    setRefresh([this] { m_list->refresh(); });

    m_detail = container.listen(this, teamDetailProvider(teamId),
                                [this](const AsyncValue<Team> &detail) { showMembers(detail); });
    // The cards show the counters of the stats (kept here: a card is built without reading a provider).
    m_stats =
        container.listen(this, teamMemberStatsProvider(teamId), [this](const AsyncValue<MemberStatsBundle> &stats) {
            // The new counters must be in m_counters before the cards are discarded, because
            // memberCard() takes them from there. Cards whose counters stayed the same are kept.
            const QVector<qint64> changed = takeCounters(stats);
            showMembers(m_detail.read());
            rebuildCards(changed);
        });
    // Both subscriptions must be assigned by now, since showMembers() reads m_stats as well as the
    // detail. The counters come first so that cards built from the first members already carry
    // them.
    takeCounters(m_stats.read());
    showMembers(m_detail.read());
}

void TeamMembersTab::setTeam(const Team &team)
{
    // The manager's badge moves with the team's owner.
    const qint64 manager = m_team.idUtilisateur;
    // memberCard() compares with m_team, so the new team has to be in place before cards are
    // discarded. When the team passes from user 7 to user 12, both cards go: one loses the
    // manager's badge, the other gains it.
    m_team = team;
    showMembers(m_detail.read());
    if (team.idUtilisateur != manager)
        rebuildCards({manager, team.idUtilisateur});
}

// Compares the old and new counters, with a missing entry counting as zero. From {5: a, 8: b} to
// {5: a, 9: c}, with b and c not zero, the result is 8 and 9. Statistics without a value count as
// an empty map, so members who had counters are then reported and fall back to zero.
QVector<qint64> TeamMembersTab::takeCounters(const AsyncValue<MemberStatsBundle> &stats)
{
    QMap<qint64, MemberCounters> counters = stats.hasValue() ? stats.value().stats : QMap<qint64, MemberCounters>();
    QVector<qint64> changed;
    for (auto it = m_counters.cbegin(); it != m_counters.cend(); ++it)
        if (counters.value(it.key(), MemberCounters::zero) != *it)
            changed.append(it.key());
    // Only ids absent from the old map matter here. The first loop has dealt with the others, so
    // no id is reported twice.
    for (auto it = counters.cbegin(); it != counters.cend(); ++it)
        if (!m_counters.contains(it.key()) && *it != MemberCounters::zero)
            changed.append(it.key());
    m_counters = std::move(counters);
    return changed;
}

void TeamMembersTab::rebuildCards(const QVector<qint64> &userIds)
{
    if (!userIds.isEmpty() && m_list->cards())
        m_list->cards()->discard(userIds);
}

// The members of the detail, or of the team given while the detail has none. With no member
// known while the server cannot be reached (a cached team whose record holds no members, a
// team not yet sent), nothing says the team has none: the error is shown, and while that is
// not known yet, a team counted with members shows them loading rather than "0 membre".
void TeamMembersTab::showMembers(const AsyncValue<Team> &detail)
{
    // The branches below are tried in order: error, unknown, the detail's members, loading, the
    // given team's members. The last one serves when the detail failed without a value, or is
    // still loading while m_team already has members.
    const AsyncValue<MemberStatsBundle> stats = m_stats.read();
    const Team &team = detail.hasValue() ? detail.value() : m_team;
    const QList<TeamMember> members = team.members;
    // A team counted with 12 members but listing none is unknown while the statistics load. A
    // missing count is taken as 0 and does not make it unknown.
    const bool unknown = members.isEmpty() && team.membersCount.value_or(0) > 0 && stats.isLoading();
    // The error counts only once neither value is loading, so a reload under way is not reported
    // as a failure. Members already known take precedence over it.
    if (members.isEmpty() && stats.hasError() && !stats.isLoading() && !detail.isLoading())
        m_list->setValue(AsyncValue<QList<TeamMember>>::error(stats.error()));
    else if (unknown)
        m_list->setValue(AsyncValue<QList<TeamMember>>());
    else if (detail.hasValue())
        m_list->setValue(AsyncValue<QList<TeamMember>>::data(detail.value().members));
    else if (detail.isLoading() && m_team.members.isEmpty())
        m_list->setValue(AsyncValue<QList<TeamMember>>());
    else
        m_list->setValue(AsyncValue<QList<TeamMember>>::data(m_team.members));
}

QList<TeamMember> TeamMembersTab::filteredMembers() const
{
    return m_list->filteredRecords();
}

qint64 TeamMembersTab::storedPage() const
{
    return m_list->page();
}

qint64 TeamMembersTab::shownPage() const
{
    return m_list->shownPage();
}

// The change has to run before refilter(), as the list's predicate reads m_filter.
void TeamMembersTab::setFilter(const std::function<void()> &change)
{
    change();
    m_list->refilter();
}

void TeamMembersTab::renderHeader()
{
    // Nothing known yet: no count, nor a button the loaded list's header would replace.
    if (m_list->face() == ui::ListTemplate::Face::Loading) {
        clearLayout(m_headerSlot);
        // Forgetting the count forces a new header after loading. Otherwise a reload that ends
        // with the same count would return early below and leave the slot empty.
        m_headerCount.reset();
        return;
    }
    const qsizetype count = m_list->hasRecords() ? m_list->filteredCount() : 0;
    // An empty optional equals no count, not even 0, so the first header is built for an empty
    // list too. With an equal count the header and its button stay as they are.
    if (m_headerCount == count)
        return;
    m_headerCount = count;
    clearLayout(m_headerSlot);
    QWidget *create = nullptr;
    if (m_isOwner) {
        auto *button = new ui::Button(ui::Button::Kind::Outlined, QStringLiteral("Créer un membre"));
        button->setIconName(QStringLiteral("person_add"));
        button->setObjectName(QStringLiteral("createMemberButton"));
        connect(button, &QPushButton::clicked, this, [this] {
            // The detail is read at the click, not when the button is built, so the dialog gets
            // the team as it stands then.
            const AsyncValue<Team> detail = m_detail.read();
            showCreateMemberDialog(this, container(), detail.hasValue() ? detail.value() : m_team);
        });
        create = button;
    }
    auto *header = new SectionHeader(membersTitle(count), std::nullopt, create);
    header->setObjectName(QStringLiteral("membersHeader"));
    m_headerSlot->addWidget(header);
}

// Takes a snapshot of m_team, m_counters and m_isOwner. The card does not follow later changes to
// them, which is why rebuildCards() exists.
QWidget *TeamMembersTab::memberCard(const TeamMember &member)
{
    const qint64 userId = member.user.id;
    const MemberCounters count = m_counters.value(userId, MemberCounters::zero);
    const bool managerCard = userId == m_team.idUtilisateur;
    PersonCardData data;
    const QString name = member.fullName();
    // A member without a name is shown by id, such as "Membre #12".
    data.name = name.isEmpty() ? QStringLiteral("Membre #") + QString::number(userId) : name;
    data.avatar = member.user.avatar;
    if (member.position) {
        data.poste = member.position->poste;
        data.categorie = member.position->categorie;
    }
    data.age = member.user.age();
    data.genre = member.user.genre;
    data.user = member.user;
    data.goals = count.buts;
    data.assists = count.passes;
    data.cards = count.cartons;
    if (managerCard)
        data.badge = QStringLiteral("Manager");
    // The manager's own card gets no remove button, even for the owner.
    if (m_isOwner && !managerCard) {
        ui::Button *remove = dangerButton(QStringLiteral("Retirer"), QStringLiteral("person_remove"));
        remove->setObjectName(QStringLiteral("removeMemberButton"));
        // The member is captured by value, as the click comes long after this call has returned.
        connect(remove, &QPushButton::clicked, this, [this, member] { confirmRemoval(member); });
        data.actions.append(remove);
    }
    auto *view = new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Voir"));
    view->setIconName(QStringLiteral("visibility"));
    view->setObjectName(QStringLiteral("viewMemberButton"));
    connect(view, &QPushButton::clicked, this, [this, userId] { m_open(players_paths::profile(userId)); });
    data.actions.append(view);
    data.imageLoader = m_imageLoader.get();
    auto *card = new PersonCard(std::move(data));
    card->setObjectName(QStringLiteral("memberCard"));
    card->setProperty("userId", userId);
    return card;
}

void TeamMembersTab::confirmRemoval(const TeamMember &member)
{
    // The method is public, so it checks the owner itself and does not rely on the button being
    // absent.
    if (!m_isOwner || m_removal.isRunning())
        return;
    const AsyncValue<Team> detail = m_detail.read();
    const QString teamName = detail.hasValue() ? detail.value().nom : m_team.nom;
    auto *dialog = new ui::ModalDialog(this, QStringLiteral("Retirer ce membre ?"));
    dialog->setObjectName(QStringLiteral("removeMemberDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setMessage(member.fullName() + QStringLiteral(" sera retiré de ") + teamName + QStringLiteral("."));
    dialog->addAction(QStringLiteral("Annuler"), ui::Button::Kind::Text, QDialog::Rejected);
    dialog->addAction(QStringLiteral("Retirer"), ui::Button::Kind::Filled, QDialog::Accepted)->setDanger(true);
    const qint64 userId = member.user.id;
    // open() returns at once, so the answer is handled here. The id is enough for the removal, and
    // with `this` as context nothing runs once the tab is gone.
    connect(dialog, &QDialog::finished, this, [this, userId](int result) {
        if (result == QDialog::Accepted)
            remove(userId);
    });
    dialog->open();
}

void TeamMembersTab::remove(qint64 userId)
{
    // Checked again, because another removal may have started while the dialog was open.
    if (m_removal.isRunning())
        return;
    const qint64 teamId = m_team.id;
    // The card is not taken out here: the invalidated detail brings the new list to showMembers().
    // This tab does not listen to teamMembersProvider, but the performances tab does. The id was
    // copied beforehand, so a setTeam() in the meantime does not redirect the invalidation.
    m_removal.run(container().read(teamsRepositoryProvider)->removeMember(teamId, userId), [this, teamId] {
        container().invalidate(teamDetailProvider(teamId));
        container().invalidate(teamMembersProvider(teamId));
        container().invalidate(teamMemberStatsProvider(teamId));
    });
}

} // namespace kelza
