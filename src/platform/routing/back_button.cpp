#include "platform/routing/back_button.h"

#include "platform/routing/navigation.h"

#include <QEvent>

namespace kelza {

BackButton::BackButton(ProviderContainer &container, QWidget *page)
    : ui::Button(Kind::Icon, {}, page)
    , m_container(container)
{
    setIconName(QStringLiteral("arrow_back"));
    setToolTip(QStringLiteral("Retour"));
    setAccessibleName(QStringLiteral("Retour"));
    setObjectName(QStringLiteral("backButton"));
    hide();
    page->installEventFilter(this);
    connect(this, &QPushButton::clicked, this, [this] { Navigation(m_container).back(); });
}

bool BackButton::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show)
        setVisible(Navigation(m_container).canPop());
    return ui::Button::eventFilter(watched, event);
}

} // namespace kelza
