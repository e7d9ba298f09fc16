#include "platform/ui/popup_menu.h"

#include "platform/ui/soft_shadow.h"
#include "platform/ui/theme_manager.h"

#include <QPainter>

namespace kelza::ui {

PopupMenu::PopupMenu(QWidget *parent)
    : QMenu(parent)
{
    // The application style keeps room for the shadow around the panel of this kind.
    setProperty("kind", QStringLiteral("popup"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
}

int PopupMenu::shadowMargin()
{
    return currentTheme().popup.shadowMargin;
}

void PopupMenu::paintEvent(QPaintEvent *event)
{
    const PopupThemeData &popup = currentTheme().popup;
    {
        QPainter painter(this);
        const int margin = popup.shadowMargin;
        const QRectF panel = QRectF(rect()).adjusted(margin, margin, -margin, -margin);
        paintSoftShadow(painter, panel, popup.radius, popup.shadow, margin - 2, 3);
    }
    QMenu::paintEvent(event);
}

} // namespace kelza::ui
