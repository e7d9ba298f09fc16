#include "features/home/data/models/nav_model.h"

namespace kelza {
namespace {

NavItem item(const char *label, const char *icon, const char *selectedIcon, const char *path, bool badge = false)
{
    return {QString::fromUtf8(label), QString::fromLatin1(icon), QString::fromLatin1(selectedIcon),
            QString::fromLatin1(path), badge};
}

const QList<NavGroup> &commonGroups()
{
    static const QList<NavGroup> groups{
        {std::nullopt, {item("Accueil", "home_outlined", "home", "/")}},
        {QStringLiteral("Matchs"),
         {item("Matchs", "sports_soccer_outlined", "sports_soccer", "/matches"),
          item("Calendrier", "calendar_month_outlined", "calendar_month", "/calendar"),
          item("Classements", "leaderboard_outlined", "leaderboard", "/rankings"),
          item("Propositions", "handshake_outlined", "handshake", "/propositions")}},
        {QStringLiteral("Compétitions"),
         {item("Compétitions", "emoji_events_outlined", "emoji_events", "/competitions"),
          item("Terrains", "stadium_outlined", "stadium", "/fields")}},
        {QStringLiteral("Équipes"),
         {item("Équipes", "groups_outlined", "groups", "/teams"),
          item("Mon équipe", "shield_outlined", "shield", "/my-team"),
          item("Activités", "event_outlined", "event", "/activities"),
          item("Abonnements", "card_membership_outlined", "card_membership", "/plans")}},
        {QStringLiteral("Communauté"),
         {item("Joueurs & membres", "people_outline", "people", "/users"),
          item("Messagerie", "chat_bubble_outline", "chat_bubble", "/messaging"),
          item("Groupes", "forum_outlined", "forum", "/messaging/directory"),
          item("Notifications", "notifications_outlined", "notifications", "/notifications", true)}},
        {QStringLiteral("Mon compte"),
         {item("Mon profil", "person_outline", "person", "/profile"),
          item("Mon parcours", "timeline_outlined", "timeline_outlined", "/career"),
          item("Carte de membre", "badge_outlined", "badge", "/card"),
          item("Paramètres", "settings_outlined", "settings", "/settings")}},
    };
    return groups;
}

const NavGroup &administrationGroup()
{
    static const NavGroup group{
        QStringLiteral("Administration"),
        {item("Tableau de bord", "admin_panel_settings_outlined", "admin_panel_settings", "/admin"),
         item("Utilisateurs", "manage_accounts_outlined", "manage_accounts", "/admin/users"),
         item("Équipes", "shield_moon_outlined", "shield_moon", "/admin/teams"),
         item("Compétitions", "military_tech_outlined", "military_tech", "/admin/competitions"),
         item("Terrains", "location_on_outlined", "location_on", "/admin/fields"),
         item("Plans d'abonnement", "card_giftcard_outlined", "card_giftcard", "/admin/plans")}};
    return group;
}

bool matches(const NavItem &entry, QStringView location)
{
    if (entry.path == u"/")
        return location == u"/";
    return location == entry.path ||
        (location.startsWith(entry.path) && location.mid(entry.path.size()).startsWith(u'/'));
}

} // namespace

const QList<NavItem> &bottomNavItems()
{
    static const QList<NavItem> items{
        item("Accueil", "home_outlined", "home", "/"),
        item("Matchs", "sports_soccer_outlined", "sports_soccer", "/matches"),
        item("Compét.", "emoji_events_outlined", "emoji_events", "/competitions"),
        item("Équipes", "groups_outlined", "groups", "/teams"),
        item("Plus", "apps_outlined", "apps", "/more"),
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
