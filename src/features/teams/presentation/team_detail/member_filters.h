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

// Sorted by family name, lower-cased, in character-code order (no name counts as "").
QList<TeamMember> sortedByFamilyName(QList<TeamMember> members);

// Pages of the members tab.
struct MemberPaging
{
    static constexpr qint64 pageSize = 15;
    static constexpr qint64 maxPages = 999;

    // The count divided by 15, rounded up, held between 1 and 999.
    static qint64 pageCount(qint64 memberCount);
    // `page` held between 1 and the page count.
    static qint64 shownPage(qint64 page, qint64 memberCount);
    // The members of the page shown.
    static QList<TeamMember> slice(const QList<TeamMember> &members, qint64 page);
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
