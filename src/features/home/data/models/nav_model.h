#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace kelza {

// One navigation entry of the sidebar, bottom bar, command palette and more menu.
// Icons are Material icon names: the outlined glyph, and the one shown while active.
struct NavItem
{
    QString label;
    QString icon;
    QString selectedIcon;
    QString path;
    bool badge = false; // shows the number of unread notifications
    // Other pages that belong to the entry though they stand under another entry's path (a
    // group's page under the messaging, opened from the groups directory), as route templates
    // whose ":name" segments match any one segment.
    QStringList alsoCovers;
    // Pages of another entry that this entry's pages open too (a group's chat from a group, the
    // group form from the directory), as route templates: opened from a page under this entry,
    // they stay under it.
    QStringList keepsOpened;

    friend bool operator==(const NavItem &, const NavItem &) = default;
};

struct NavGroup
{
    std::optional<QString> title; // none for the untitled first group
    QList<NavItem> items;

    friend bool operator==(const NavGroup &, const NavGroup &) = default;
};

// The five entries of the bottom navigation bar of narrow windows.
const QList<NavItem> &bottomNavItems();

// The six groups of every user, then "Administration" for administrators.
QList<NavGroup> buildNavGroups(bool isAdmin);

// The entry a location belongs to: the longest entry path (or template the entry also covers)
// equal to the location or followed in it by "/" ("/" only matches itself); the first of
// equally long ones.
std::optional<NavItem> activeNavItem(const QList<NavGroup> &groups, QStringView location);
// The entry of a location opened while `shown` was the active entry: `shown` when it keeps
// that page opened (see NavItem::keepsOpened), else the location's own entry.
std::optional<NavItem> activeNavItem(const QList<NavGroup> &groups, QStringView location,
                                     const std::optional<NavItem> &shown);

} // namespace kelza
