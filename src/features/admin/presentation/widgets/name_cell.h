#pragma once

#include "platform/ui/table_model.h"
#include "shared/widgets/table_cells.h"

#include <QString>

#include <functional>
#include <optional>

// The cell of a picture and a name of the administration tables: the avatar (the stored
// picture, the initials on the name's gradient until it loads), the name on one line and,
// only when there is one, a line under it. Texts are shown as typed, never as markup.
//
//   AdminColumn<AdminUserRow>{.label = u"Utilisateur"_s,
//                             .cell = NameCell<AdminUserRow>{
//                                 .title = [](const AdminUserRow &u) { return u.fullName(); },
//                                 .subtitle = [](const AdminUserRow &u) { return u.email.value_or(QString()); },
//                                 .avatar = [](const AdminUserRow &u) { return u.avatar; }},
//                             .flex = 3, .sortKey = u"nom"_s}
namespace kelza {

template<typename T>
struct NameCell
{
    std::function<QString(const T &)> title;
    // None or empty: no second line.
    std::function<std::optional<QString>(const T &)> subtitle;
    // The stored media path of the picture, if any.
    std::function<std::optional<QString>(const T &)> avatar;

    // The table's form of the cell (a column of the avatar kind).
    operator ui::TableColumn<T>() const
    {
        std::function<QString(const T &)> secondary;
        if (subtitle)
            secondary = [subtitle = subtitle](const T &row) { return subtitle(row).value_or(QString()); };
        auto picture = avatar ? avatar : [](const T &) { return std::optional<QString>(); };
        return avatarColumn<T>({}, title, std::move(picture), std::move(secondary));
    }
};

} // namespace kelza
