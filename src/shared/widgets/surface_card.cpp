/*
 * Wraps one child widget in a card through a box layout, and makes the card clickable only when a
 * callback is given.
 */
#include "shared/widgets/surface_card.h"

#include <QVBoxLayout>

namespace kelza {

SurfaceCard::SurfaceCard(QWidget *child, QMargins padding, std::function<void()> onTap, QWidget *parent)
    : ui::Card(parent)
{
    setPadding({});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding);
    layout->addWidget(child);
    if (onTap) {
        setClickable(true);
        connect(this, &ui::Card::clicked, this, std::move(onTap));
    }
}

} // namespace kelza
