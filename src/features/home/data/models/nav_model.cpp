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

namespace kelza {
namespace {

NavItem item(const char *label, const char *icon, const char *selectedIcon, const QString &path, bool badge = false)
{
    return {QString::fromUtf8(label), QString::fromLatin1(icon), QString::fromLatin1(selectedIcon), path, badge};
}

const QList<NavGroup> &commonGroups()
{
    static const QList<NavGroup> groups{
        {std::nullopt, {item("Accueil", "home_outlined", "home", news_paths::feed())}},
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
          item("Groupes", "forum_outlined", "forum", messaging_paths::directory()),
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
         item("Utilisateurs", "manage_accounts_outlined", "manage_accounts", admin_paths::users()),
         item("Équipes", "shield_moon_outlined", "shield_moon", admin_paths::teams()),
         item("Compétitions", "military_tech_outlined", "military_tech", admin_paths::competitions()),
         item("Terrains", "location_on_outlined", "location_on", admin_paths::fields()),
         item("Plans d'abonnement", "card_giftcard_outlined", "card_giftcard", admin_paths::plans())}};
    return group;
}

bool matches(const NavItem &entry, QStringView location)
{
    if (entry.path == news_paths::feed())
        return location == entry.path;
    return location == entry.path ||
        (location.startsWith(entry.path) && location.mid(entry.path.size()).startsWith(u'/'));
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
    for (const NavGroup &group : groups) {
        for (const NavItem &entry : group.items) {
            if (matches(entry, location) && (!best || entry.path.size() > best->path.size()))
                best = &entry;
        }
    }
    if (!best)
        return std::nullopt;
    return *best;
}

} // namespace kelza
