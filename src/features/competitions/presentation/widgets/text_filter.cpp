/*
 * Makes a drop-down for filtering by text and reads its choice back, using an invalid QVariant as
 * the mark of "no filter".
 */
#include "features/competitions/presentation/widgets/text_filter.h"

#include "platform/ui/drop_down.h"

namespace kelza {

ui::DropDown *textFilter(const QString &all, const QStringList &texts, const QString &label)
{
    auto *drop = new ui::DropDown(label);
    drop->setAccessibleName(label.isEmpty() ? all : label);
    drop->setDense(true);
    // An empty string among `texts` would still be a valid value, so it remains distinct from this
    // item.
    drop->addItem(all, QVariant());
    for (const QString &text : texts)
        drop->addItem(text, text);
    drop->setCurrentIndex(0);
    return drop;
}

std::optional<QString> chosenText(const ui::DropDown *filter)
{
    const QVariant value = filter->currentValue();
    return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
}

} // namespace kelza
