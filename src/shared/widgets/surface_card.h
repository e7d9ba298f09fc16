#pragma once

#include "platform/ui/card.h"

#include <QMargins>

#include <functional>

namespace kelza {

// The card every page groups its content in: `child` inside `padding` on the theme's
// card surface (corner radius and border from the theme). With `onTap` the whole card
// reacts to the pointer and runs it when clicked. The card takes ownership of `child`.
class SurfaceCard : public ui::Card
{
    Q_OBJECT

public:
    explicit SurfaceCard(QWidget *child, QMargins padding = {16, 16, 16, 16}, std::function<void()> onTap = {},
                         QWidget *parent = nullptr);
};

} // namespace kelza
