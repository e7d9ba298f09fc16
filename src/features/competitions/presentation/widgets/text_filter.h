#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kelza {

namespace ui {
class DropDown;
}

// A filter over texts: its first item, `all`, chooses none, then one item per text. With a
// `label`, the label floats above the item shown; without, the item shown says what is
// filtered.
ui::DropDown *textFilter(const QString &all, const QStringList &texts, const QString &label = {});

// The text chosen in a text filter; none for its first item.
std::optional<QString> chosenText(const ui::DropDown *filter);

} // namespace kelza
