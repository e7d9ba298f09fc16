#pragma once

#include "platform/ui/color_role.h"
#include "shared/widgets/status_badge.h"

namespace kelza {

// A pill holding an optional small icon and a one-line bold label, cut with an ellipsis past
// the pill's maximum width. Text and icon in `color` on `color` at alpha 28; `onDark`: white
// on white at alpha 30, for a badge over a picture or the brand gradient.
class LabelBadge : public StatusBadge
{
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 220; // kit: allow a longer label is cut

    LabelBadge(const QString &label, ui::ColorRole color, const QString &icon = {}, bool onDark = false,
               QWidget *parent = nullptr);
};

} // namespace kelza
