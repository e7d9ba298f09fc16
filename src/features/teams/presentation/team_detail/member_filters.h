#pragma once

#include "features/teams/data/models/member_stats.h"
#include "features/teams/data/models/team_member.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelza {

// The people filters of a team's member lists.
struct MemberFilter
{
    QString query;
    std::optional<QString> genre;
    std::optional<QString> categorie;

    // The full name (given names first) contains the query, in any case; the genre is the
    // chosen one; the membership in this team has the chosen category (a member without one
    // fails every category).
    bool accepts(const TeamMember &member) const;
};

// The members `filter` accepts, in their order.
QList<TeamMember> filterMembers(const QList<TeamMember> &members, const MemberFilter &filter);

// The order of the members tab: by family name, lower-cased, in character-code order (no
// name counts as "").
bool familyNameLess(const TeamMember &a, const TeamMember &b);

// Pages of the members tab: 15 members to a page, at most 999 pages.
struct MemberPaging
{
    static constexpr int pageSize = 15;
    static constexpr qint64 maxPages = 999;
};

// A skill of the taxonomy: its group label, name and type.
struct SelectedSkill
{
    QString category;
    QString name;
    QString type;

    bool operator==(const SelectedSkill &) const = default;
};

// The member's evaluation of `skill`: by user id, skill name and type.
std::optional<Skill> evaluationOf(const MemberStatsBundle &stats, const TeamMember &member, const SelectedSkill &skill);

// Best value first; members without an evaluation last (a value of 0 comes before them).
// Members of equal value keep their order.
QList<TeamMember> rankedBySkill(QList<TeamMember> members, const MemberStatsBundle &stats, const SelectedSkill &skill);

// A skill value typed by the owner: "," read as ".", 0 to 100; none for anything else.
std::optional<double> parseSkillValue(const QString &text);

} // namespace kelza
