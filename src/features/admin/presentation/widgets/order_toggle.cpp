#include "features/admin/presentation/widgets/order_toggle.h"

#include <QSignalBlocker>

namespace kelza::admin {

OrderToggle::OrderToggle(bool ascending, std::function<void(bool ascending)> onChanged, QWidget *parent)
    : ui::SegmentedChoice(parent)
{
    setObjectName(QStringLiteral("orderToggle"));
    addSegment(QStringLiteral("Croissant"), true, QStringLiteral("arrow_upward"));
    addSegment(QStringLiteral("Décroissant"), false, QStringLiteral("arrow_downward"));
    setAscending(ascending);
    if (onChanged)
        connect(this, &ui::SegmentedChoice::selectionChanged, this,
                [this, onChanged = std::move(onChanged)] { onChanged(this->ascending()); });
}

bool OrderToggle::ascending() const
{
    return selectedValue().toBool();
}

void OrderToggle::setAscending(bool ascending)
{
    const QSignalBlocker quiet(this);
    setSelectedValue(ascending);
}

} // namespace kelza::admin
