#include "features/teams/presentation/team_detail/team_tab.h"

#include "features/auth/data/models/app_user.h"

namespace kelza {

QString teamTabLabel(TeamTab tab)
{
    switch (tab) {
    case TeamTab::dashboard:
        return QStringLiteral("Tableau de bord");
    case TeamTab::members:
        return QStringLiteral("Gestion des membres");
    case TeamTab::add:
        return QStringLiteral("Ajouter un membre");
    case TeamTab::performances:
        return QStringLiteral("Performances");
    case TeamTab::competitions:
        return QStringLiteral("Compétitions");
    }
    return {};
}

TeamTab teamTabFromName(const QString &name)
{
    if (name == u"members")
        return TeamTab::members;
    if (name == u"add")
        return TeamTab::add;
    if (name == u"performances")
        return TeamTab::performances;
    if (name == u"competitions")
        return TeamTab::competitions;
    return TeamTab::dashboard;
}

TeamRelation TeamRelation::of(const AppUser *user, const Team &team)
{
    TeamRelation relation;
    if (!user)
        return relation;
    relation.owner = user->id == team.idUtilisateur;
    relation.seesPerformances = relation.owner || team.hasMember(user->id) || user->isAdmin;
    relation.showsFollow = !relation.owner;
    return relation;
}

QList<TeamTab> visibleTeamTabs(const TeamRelation &relation)
{
    QList<TeamTab> tabs{TeamTab::dashboard, TeamTab::members};
    if (relation.owner)
        tabs.append(TeamTab::add);
    if (relation.seesPerformances)
        tabs.append(TeamTab::performances);
    tabs.append(TeamTab::competitions);
    return tabs;
}

int initialTeamTabIndex(const QList<TeamTab> &tabs, TeamTab wanted)
{
    const qsizetype index = tabs.indexOf(wanted);
    return index < 0 ? 0 : int(index);
}

qint64 headerMemberCount(const Team &team)
{
    if (!team.members.isEmpty())
        return team.members.size();
    return team.membersCount.value_or(0);
}

QString headerMembersText(const Team &team)
{
    return QString::number(headerMemberCount(team)) + QStringLiteral(" membres");
}

QString headerCompetitionsText(const Team &team)
{
    const qsizetype count = team.competitions.size();
    return QString::number(count) + QStringLiteral(" compétition") + (count >= 2 ? QStringLiteral("s") : QString());
}

std::optional<QString> headerPointsText(const Team &team)
{
    if (!team.statistics)
        return std::nullopt;
    return QString::number(team.statistics->points) + QStringLiteral(" pts");
}

} // namespace kelza
