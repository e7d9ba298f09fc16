#include "platform/ui/refresh_action.h"

#include "platform/ui/button.h"

#include <QKeySequence>

namespace kelza::ui {

RefreshAction::RefreshAction(QWidget *page, std::function<void()> refresh)
    : QAction(QStringLiteral("Actualiser"), page)
    , m_refresh(std::move(refresh))
{
    setShortcut(QKeySequence(Qt::Key_F5));
    setShortcutContext(Qt::WidgetWithChildrenShortcut);
    page->addAction(this);
    connect(this, &QAction::triggered, this, [this] { m_refresh(); });
}

QPushButton *RefreshAction::createButton(QWidget *parent)
{
    Button *button = Button::icon(QStringLiteral("refresh"), QStringLiteral("Actualiser (F5)"), parent);
    connect(button, &QPushButton::clicked, this, &QAction::trigger);
    return button;
}

} // namespace kelza::ui
