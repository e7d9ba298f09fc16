/*
 * Narrows and orders a team's members and reads typed skill values, in functions that keep no
 * state. filterMembers() puts each member through accepts(), while rankedBySkill() sorts its own
 * copy of the list by what evaluationOf() finds.
 */
#include "features/teams/presentation/team_detail/member_filters.h"

#include <algorithm>
#include <cmath>

namespace kelza {

bool MemberFilter::accepts(const TeamMember &member) const
{
    if (!query.isEmpty() && !member.fullName().toLower().contains(query.toLower()))
        return false;
    if (genre && member.user.genre != genre)
        return false;
    if (categorie && (!member.position || member.position->categorie != categorie))
        return false;
    return true;
}

QList<TeamMember> filterMembers(const QList<TeamMember> &members, const MemberFilter &filter)
{
    QList<TeamMember> kept;
    for (const TeamMember &member : members)
        if (filter.accepts(member))
            kept.append(member);
    return kept;
}

bool familyNameLess(const TeamMember &a, const TeamMember &b)
{
    return a.user.nom.value_or(QString()).toLower() < b.user.nom.value_or(QString()).toLower();
}

std::optional<Skill> evaluationOf(const MemberStatsBundle &stats, const TeamMember &member, const SelectedSkill &skill)
{
    return stats.skillOf(member.user.id, skill.name, skill.type);
}

QList<TeamMember> rankedBySkill(QList<TeamMember> members, const MemberStatsBundle &stats, const SelectedSkill &skill)
{
    const auto value = [&](const TeamMember &member) {
        const std::optional<Skill> found = evaluationOf(stats, member, skill);
        // Lies below the lowest value parseSkillValue() lets through, so values of 80, 0 and none
        // rank in that order.
        return found ? found->valeur : -1.0;
    };
    std::stable_sort(members.begin(), members.end(),
                     [&](const TeamMember &a, const TeamMember &b) { return value(a) > value(b); });
    return members;
}

std::optional<double> parseSkillValue(const QString &text)
{
    // "12,5" becomes "12.5" and is read as 12.5; "1,234.5" becomes "1.234.5" and is refused.
    QString normalized = text.trimmed();
    normalized.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = normalized.toDouble(&ok);
    if (!ok || std::isnan(value) || value < 0 || value > 100)
        return std::nullopt;
    return value;
}

} // namespace kelza
