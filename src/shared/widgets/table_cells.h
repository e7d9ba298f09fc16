#pragma once

#include "platform/ui/table_model.h"
#include "shared/utils/media_url.h"
#include "shared/widgets/app_avatar.h"

#include <functional>
#include <optional>

namespace kelza {

// A table column of a picture and a name, the way AppAvatar draws them: the stored media path
// served from the media host, and until it loads the initials of the name on the name's gradient.
template<typename Row>
ui::TableColumn<Row> avatarColumn(QString title, std::function<QString(const Row &)> name,
                                  std::function<std::optional<QString>(const Row &)> picture,
                                  std::function<QString(const Row &)> secondary = {})
{
    ui::TableColumn<Row> column;
    column.title = std::move(title);
    column.kind = ui::CellKind::Avatar;
    column.text = name;
    column.secondary = std::move(secondary);
    column.image = [picture = std::move(picture)](const Row &row) { return mediaUrl(picture(row)); };
    column.initials = [name](const Row &row) { return initialsOf(name(row)); };
    column.gradient = [name](const Row &row, const ui::ThemeData &theme) {
        const AvatarColors colors = avatarColorsFor(name(row), theme);
        return std::pair(colors.first, colors.second);
    };
    return column;
}

} // namespace kelza
