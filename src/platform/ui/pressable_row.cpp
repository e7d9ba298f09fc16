#include "platform/ui/pressable_row.h"

#include "platform/ui/focus_ring.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"

#include <QLayout>
#include <QPainter>

namespace kelza::ui {

PressableRow::PressableRow(QWidget *parent)
    : PressableButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PressableRow::setRowLayout(QLayout *layout)
{
    setLayout(layout);
    for (QWidget *child : findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Content that wraps (a line of names) makes the row as tall as its lines at its width.
    if (layout->hasHeightForWidth()) {
        QSizePolicy policy = sizePolicy();
        policy.setVerticalPolicy(QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
}

bool PressableRow::hasHeightForWidth() const
{
    return layout() ? layout()->hasHeightForWidth() : PressableButton::hasHeightForWidth();
}

int PressableRow::heightForWidth(int width) const
{
    return layout() && layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                     : PressableButton::heightForWidth(width);
}

QSize PressableRow::sizeHint() const
{
    return layout() ? layout()->sizeHint() : PressableButton::sizeHint();
}

QSize PressableRow::minimumSizeHint() const
{
    return layout() ? layout()->minimumSize() : PressableButton::minimumSizeHint();
}

void PressableRow::paintEvent(QPaintEvent *)
{
    const bool focusShown = showsKeyboardFocus(*this);
    if (!underMouse() && !focusShown)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    if (underMouse()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(currentTheme().colorScheme.surfaceVariant);
        painter.drawRoundedRect(area, AppRadius::md, AppRadius::md);
    }
    if (focusShown)
        paintFocusRing(painter, area, AppRadius::md);
}

} // namespace kelza::ui
