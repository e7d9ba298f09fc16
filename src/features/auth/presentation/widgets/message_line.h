#pragma once

#include "platform/ui/color_role.h"
#include "platform/ui/label.h"

namespace kelza {

// A line of plain text under a form (its error or its information), in the body style and
// the colour `color` names; hidden while it has no text.
class MessageLine : public ui::Label
{
    Q_OBJECT

public:
    explicit MessageLine(ui::ColorRole color, Qt::Alignment alignment = Qt::AlignLeft, QWidget *parent = nullptr);

    // The line in the theme's error colour.
    static MessageLine *error(Qt::Alignment alignment = Qt::AlignLeft, QWidget *parent = nullptr);

    // An empty text hides the line.
    void setMessage(const QString &message);
};

} // namespace kelza
