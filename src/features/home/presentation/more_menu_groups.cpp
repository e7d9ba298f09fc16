#include "features/home/presentation/more_menu_groups.h"

#include "features/home/data/models/nav_model.h"

#include <QSet>

namespace kelza {

namespace {

constexpr int columnWidth = 170;
constexpr int minColumns = 2;
constexpr int maxColumns = 6;

} // namespace

QList<MenuGroup> buildMenuGroups(bool isAdmin, int unreadCount)
{
    QSet<QString> barPaths;
    for (const NavItem &item : bottomNavItems())
        barPaths.insert(item.path);

    QList<MenuGroup> groups;
    for (const NavGroup &group : buildNavGroups(isAdmin)) {
        if (!group.title)
            continue;
        MenuGroup section{*group.title, {}};
        for (const NavItem &item : group.items) {
            if (!barPaths.contains(item.path))
                section.items.append({item.label, item.icon, item.path, item.badge ? unreadCount : 0});
        }
        if (!section.items.isEmpty())
            groups.append(section);
    }
    return groups;
}

int menuColumnCount(int availableWidth)
{
    return qBound(minColumns, availableWidth / columnWidth, maxColumns);
}

} // namespace kelza
