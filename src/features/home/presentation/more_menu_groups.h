#pragma once

#include <QList>
#include <QString>

namespace kelza {

// One tile of the more menu.
struct MenuItem
{
    QString label;
    QString icon;
    QString path;
    int badgeCount = 0; // 0: no badge

    friend bool operator==(const MenuItem &, const MenuItem &) = default;
};

// One section of the more menu.
struct MenuGroup
{
    QString title;
    QList<MenuItem> items;

    friend bool operator==(const MenuGroup &, const MenuGroup &) = default;
};

// The titled navigation groups without the entries of the bottom bar, empty groups left
// out; the entry of the unread notifications carries `unreadCount`.
QList<MenuGroup> buildMenuGroups(bool isAdmin, int unreadCount);

// How many 170-wide columns fit in `availableWidth`: at least 2, at most 6.
int menuColumnCount(int availableWidth);

} // namespace kelza
