#include "features/teams/presentation/team_detail/team_members_tab.h"

#include "features/players/presentation/widgets/card_grid.h"
#include "features/players/presentation/widgets/page_body.h"
#include "features/players/presentation/widgets/pager_bar.h"
#include "features/players/presentation/widgets/people_filters.h"
#include "features/players/presentation/widgets/person_card.h"
#include "features/teams/application/teams_providers.h"
#include "features/teams/presentation/team_detail/create_member_dialog.h"
#include "platform/media/network_image_loader.h"
#include "platform/system/sleeper_provider.h"
#include "platform/ui/button.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/section_header.h"
#include "shared/widgets/skeleton_box.h"
#include "shared/widgets/surface_card.h"

#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kSkeletonHeight = 240;
constexpr int kSkeletonGap = 12;

QString membersTitle(qsizetype count)
{
    return QString::number(count) + QStringLiteral(" membre") + (count >= 2 ? QStringLiteral("s") : QString());
}

} // namespace

TeamMembersTab::TeamMembersTab(ProviderContainer &container, Team team, bool isOwner, LocationOpener open,
                               QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_team(std::move(team))
    , m_isOwner(isOwner)
    , m_open(openerOr(std::move(open), container))
    , m_imageLoader(container.read(networkImageLoaderProvider))
    , m_removal(this, {.setBusy = {}, .showError = [this](const QString &error) { showErrorSnack(this, error); }})
{
    PeopleFiltersOptions options;
    options.showCategorie = true;
    options.onSearch = [this](const QString &text) { setFilter([this, text] { m_filter.query = text; }); };
    options.onGenre = [this](const std::optional<QString> &v) { setFilter([this, v] { m_filter.genre = v; }); };
    options.onCategorie = [this](const std::optional<QString> &v) { setFilter([this, v] { m_filter.categorie = v; }); };
    m_filters = new PeopleFilters(options, container.read(sleeperProvider));
    auto *filtersCard = new SurfaceCard(m_filters, QMargins(16, 16, 16, 16));

    auto *header = new QWidget;
    m_headerSlot = new QVBoxLayout(header);
    m_headerSlot->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("membersContent"));
    m_content = new QVBoxLayout(content);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(0);

    const qint64 teamId = m_team.id;
    m_body = new PageBody({filtersCard, header, content}, [this, teamId] {
        m_container.invalidate(teamDetailProvider(teamId));
        m_container.invalidate(teamMemberStatsProvider(teamId));
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body);

    m_detail = container.listen(this, teamDetailProvider(teamId), [this](const AsyncValue<Team> &) { render(); });
    m_stats = container.listen(this, teamMemberStatsProvider(teamId),
                               [this](const AsyncValue<MemberStatsBundle> &) { render(); });
    ui::onThemeChanged(this, [this] { render(); });
    render();
}

void TeamMembersTab::setTeam(const Team &team)
{
    m_team = team;
    render();
}

QList<TeamMember> TeamMembersTab::members() const
{
    const AsyncValue<Team> detail = m_detail.read();
    return detail.hasValue() ? detail.value().members : m_team.members;
}

QList<TeamMember> TeamMembersTab::filteredMembers() const
{
    return sortedByFamilyName(filterMembers(members(), m_filter));
}

qint64 TeamMembersTab::shownPage() const
{
    return MemberPaging::shownPage(m_page, filteredMembers().size());
}

void TeamMembersTab::setFilter(const std::function<void()> &change)
{
    change();
    m_page = 1;
    render();
}

void TeamMembersTab::setPage(qint64 page)
{
    m_page = page;
    render();
}

void TeamMembersTab::render()
{
    const QList<TeamMember> all = members();
    const QList<TeamMember> filtered = sortedByFamilyName(filterMembers(all, m_filter));
    const AsyncValue<MemberStatsBundle> stats = m_stats.read();
    const QMap<qint64, MemberCounters> counters =
        stats.hasValue() ? stats.value().stats : QMap<qint64, MemberCounters>();

    clearLayout(m_headerSlot);
    QWidget *create = nullptr;
    if (m_isOwner) {
        auto *button = new ui::Button(ui::Button::Kind::Outlined, QStringLiteral("Créer un membre"));
        button->setIconName(QStringLiteral("person_add"));
        button->setObjectName(QStringLiteral("createMemberButton"));
        connect(button, &QPushButton::clicked, this, [this] {
            const AsyncValue<Team> detail = m_detail.read();
            showCreateMemberDialog(this, m_container, detail.hasValue() ? detail.value() : m_team);
        });
        create = button;
    }
    auto *header = new SectionHeader(membersTitle(filtered.size()), std::nullopt, create);
    header->setObjectName(QStringLiteral("membersHeader"));
    m_headerSlot->addWidget(header);

    clearLayout(m_content);
    const qint64 pageCount = MemberPaging::pageCount(filtered.size());
    const qint64 page = MemberPaging::shownPage(m_page, filtered.size());
    const QList<TeamMember> shown = MemberPaging::slice(filtered, m_page);
    if (m_detail.read().isLoading() && all.isEmpty()) {
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                m_content->addSpacing(kSkeletonGap);
            m_content->addWidget(new SkeletonBox(std::nullopt, kSkeletonHeight, 20));
        }
    } else if (!shown.isEmpty()) {
        QList<QWidget *> cards;
        for (const TeamMember &member : shown)
            cards.append(memberCard(member, counters));
        m_content->addWidget(new CardGrid(cards));
    } else {
        m_content->addWidget(new EmptyState(QStringLiteral("group_off"), QStringLiteral("Aucun membre"),
                                            QStringLiteral("Aucun membre ne correspond à votre recherche.")));
    }
    m_content->addWidget(new PagerBar(page, pageCount, [this](qint64 chosen) { setPage(chosen); }));
}

QWidget *TeamMembersTab::memberCard(const TeamMember &member, const QMap<qint64, MemberCounters> &counters)
{
    const qint64 userId = member.user.id;
    const MemberCounters count = counters.value(userId, MemberCounters::zero);
    const bool managerCard = userId == m_team.idUtilisateur;
    PersonCardData data;
    const QString name = member.fullName();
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
    if (m_isOwner && !managerCard) {
        ui::Button *remove = dangerButton(QStringLiteral("Retirer"), QStringLiteral("person_remove"));
        remove->setObjectName(QStringLiteral("removeMemberButton"));
        connect(remove, &QPushButton::clicked, this, [this, member] { confirmRemoval(member); });
        data.actions.append(remove);
    }
    auto *view = new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Voir"));
    view->setIconName(QStringLiteral("visibility"));
    view->setObjectName(QStringLiteral("viewMemberButton"));
    connect(view, &QPushButton::clicked, this,
            [this, userId] { m_open(QStringLiteral("/users/") + QString::number(userId)); });
    data.actions.append(view);
    data.imageLoader = m_imageLoader.get();
    auto *card = new PersonCard(std::move(data));
    card->setObjectName(QStringLiteral("memberCard"));
    card->setProperty("userId", userId);
    return card;
}

void TeamMembersTab::confirmRemoval(const TeamMember &member)
{
    if (!m_isOwner || m_removal.isRunning())
        return;
    const AsyncValue<Team> detail = m_detail.read();
    const QString teamName = detail.hasValue() ? detail.value().nom : m_team.nom;
    auto *dialog = new ui::ModalDialog(this, QStringLiteral("Retirer ce membre ?"));
    dialog->setObjectName(QStringLiteral("removeMemberDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setMessage(member.fullName() + QStringLiteral(" sera retiré de ") + teamName + QStringLiteral("."));
    dialog->addAction(QStringLiteral("Annuler"), ui::Button::Kind::Text, QDialog::Rejected);
    paintAsDanger(dialog->addAction(QStringLiteral("Retirer"), ui::Button::Kind::Filled, QDialog::Accepted));
    const qint64 userId = member.user.id;
    connect(dialog, &QDialog::finished, this, [this, userId](int result) {
        if (result == QDialog::Accepted)
            remove(userId);
    });
    dialog->open();
}

void TeamMembersTab::remove(qint64 userId)
{
    if (m_removal.isRunning())
        return;
    const qint64 teamId = m_team.id;
    m_removal.run(m_container.read(teamsRepositoryProvider)->removeMember(teamId, userId), [this, teamId] {
        m_container.invalidate(teamDetailProvider(teamId));
        m_container.invalidate(teamMembersProvider(teamId));
        m_container.invalidate(teamMemberStatsProvider(teamId));
    });
}

} // namespace kelza
