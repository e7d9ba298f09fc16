#include "features/home/data/models/nav_model.h"

#include "shared/paths/account_paths.h"
#include "shared/paths/activities_paths.h"
#include "shared/paths/admin_paths.h"
#include "shared/paths/competitions_paths.h"
#include "shared/paths/fields_paths.h"
#include "shared/paths/home_paths.h"
#include "shared/paths/matches_paths.h"
#include "shared/paths/messaging_paths.h"
#include "shared/paths/news_paths.h"
#include "shared/paths/notifications_paths.h"
#include "shared/paths/plans_paths.h"
#include "shared/paths/players_paths.h"
#include "shared/paths/propositions_paths.h"
#include "shared/paths/teams_paths.h"

#include <algorithm>

namespace kelza {
namespace {

NavItem item(const char *label, const char *icon, const char *selectedIcon, const QString &path, bool badge = false,
             const QStringList &alsoCovers = {}, const QStringList &keepsOpened = {})
{
    return {QString::fromUtf8(label),
            QString::fromLatin1(icon),
            QString::fromLatin1(selectedIcon),
            path,
            badge,
            alsoCovers,
            keepsOpened};
}

// The entry of the administration group whose section shows the status page of `table`'s records.
NavItem adminItem(const char *label, const char *icon, const char *selectedIcon, const QString &path,
                  const QString &table)
{
    return item(label, icon, selectedIcon, path, false, {admin_paths::manageTable(table)});
}

const QList<NavGroup> &commonGroups()
{
    static const QList<NavGroup> groups{
        // A post and the composer are the feed's.
        {std::nullopt,
         {item("Accueil", "home_outlined", "home", news_paths::feed(), false, {QStringLiteral("/news")})}},
        {QStringLiteral("Matchs"),
         {item("Matchs", "sports_soccer_outlined", "sports_soccer", matches_paths::list()),
          item("Calendrier", "calendar_month_outlined", "calendar_month", activities_paths::calendar()),
          item("Classements", "leaderboard_outlined", "leaderboard", competitions_paths::rankings()),
          item("Propositions", "handshake_outlined", "handshake", propositions_paths::list())}},
        {QStringLiteral("Compétitions"),
         {item("Compétitions", "emoji_events_outlined", "emoji_events", competitions_paths::list()),
          item("Terrains", "stadium_outlined", "stadium", fields_paths::list())}},
        {QStringLiteral("Équipes"),
         {item("Équipes", "groups_outlined", "groups", teams_paths::list()),
          item("Mon équipe", "shield_outlined", "shield", teams_paths::myTeam()),
          item("Activités", "event_outlined", "event", activities_paths::list()),
          item("Abonnements", "card_membership_outlined", "card_membership", plans_paths::list())}},
        {QStringLiteral("Communauté"),
         {item("Joueurs & membres", "people_outline", "people", players_paths::directory()),
          item("Messagerie", "chat_bubble_outline", "chat_bubble", messaging_paths::conversations()),
          item("Groupes", "forum_outlined", "forum", messaging_paths::directory(), false,
               {QStringLiteral("/messaging/groups/:id/details"), QStringLiteral("/messaging/groups/:id/edit")},
               {messaging_paths::createGroup(), QStringLiteral("/messaging/groups/:id")}),
          item("Notifications", "notifications_outlined", "notifications", notifications_paths::list(), true)}},
        {QStringLiteral("Mon compte"),
         {item("Mon profil", "person_outline", "person", account_paths::profile()),
          item("Mon parcours", "timeline_outlined", "timeline_outlined", players_paths::ownCareer()),
          item("Carte de membre", "badge_outlined", "badge", players_paths::membershipCard()),
          item("Paramètres", "settings_outlined", "settings", account_paths::settings())}},
    };
    return groups;
}

const NavGroup &administrationGroup()
{
    static const NavGroup group{
        QStringLiteral("Administration"),
        {item("Tableau de bord", "admin_panel_settings_outlined", "admin_panel_settings", admin_paths::dashboard()),
         adminItem("Utilisateurs", "manage_accounts_outlined", "manage_accounts", admin_paths::users(),
                   QStringLiteral("utilisateurs")),
         adminItem("Équipes", "shield_moon_outlined", "shield_moon", admin_paths::teams(), QStringLiteral("equipes")),
         adminItem("Compétitions", "military_tech_outlined", "military_tech", admin_paths::competitions(),
                   QStringLiteral("competitions")),
         adminItem("Terrains", "location_on_outlined", "location_on", admin_paths::fields(),
                   QStringLiteral("terrains")),
         item("Plans d'abonnement", "card_giftcard_outlined", "card_giftcard", admin_paths::plans())}};
    return group;
}

// Whether `location` is the page of `path` or one under it: "/teams" holds "/teams/12/members",
// not "/teamsx"; a ":name" segment of the path holds any one segment.
bool within(QStringView location, const QString &path)
{
    const QList<QStringView> wanted = QStringView(path).split(u'/');
    const QList<QStringView> segments = location.split(u'/');
    if (segments.size() < wanted.size())
        return false;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        const bool any = wanted[i].startsWith(u':') && !segments[i].isEmpty();
        if (!any && wanted[i] != segments[i])
            return false;
    }
    return true;
}

// The length of the longest of the entry's paths that holds `location`; 0 for none.
qsizetype matchLength(const NavItem &entry, QStringView location)
{
    // "/" holds no location but itself.
    const bool holds = entry.path == news_paths::feed() ? location == entry.path : within(location, entry.path);
    qsizetype best = holds ? entry.path.size() : 0;
    for (const QString &covered : entry.alsoCovers)
        if (covered.size() > best && within(location, covered))
            best = covered.size();
    return best;
}

} // namespace

const QList<NavItem> &bottomNavItems()
{
    static const QList<NavItem> items{
        item("Accueil", "home_outlined", "home", news_paths::feed()),
        item("Matchs", "sports_soccer_outlined", "sports_soccer", matches_paths::list()),
        item("Compét.", "emoji_events_outlined", "emoji_events", competitions_paths::list()),
        item("Équipes", "groups_outlined", "groups", teams_paths::list()),
        item("Plus", "apps_outlined", "apps", home_paths::more()),
    };
    return items;
}

QList<NavGroup> buildNavGroups(bool isAdmin)
{
    QList<NavGroup> groups = commonGroups();
    if (isAdmin)
        groups.append(administrationGroup());
    return groups;
}

std::optional<NavItem> activeNavItem(const QList<NavGroup> &groups, QStringView location)
{
    const NavItem *best = nullptr;
    qsizetype bestLength = 0;
    for (const NavGroup &group : groups) {
        for (const NavItem &entry : group.items) {
            const qsizetype length = matchLength(entry, location);
            if (length > bestLength) {
                best = &entry;
                bestLength = length;
            }
        }
    }
    if (!best)
        return std::nullopt;
    return *best;
}

std::optional<NavItem> activeNavItem(const QList<NavGroup> &groups, QStringView location,
                                     const std::optional<NavItem> &shown)
{
    const auto keeps = [location](const QString &page) { return within(location, page); };
    if (shown && std::ranges::any_of(shown->keepsOpened, keeps)) {
        for (const NavGroup &group : groups)
            for (const NavItem &entry : group.items)
                if (entry.path == shown->path)
                    return entry;
    }
    return activeNavItem(groups, location);
}

} // namespace kelza
