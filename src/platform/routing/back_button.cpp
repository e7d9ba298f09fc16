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

void BackButton::setVisible(bool visible)
{
    const bool changed = visible != !isHidden();
    ui::Button::setVisible(visible);
    if (changed)
        Q_EMIT shownChanged(visible);
}

void BackButton::setAlwaysShown(bool shown)
{
    m_alwaysShown = shown;
    setVisible(m_alwaysShown || Navigation(m_container).canGoBack());
}

bool BackButton::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::Resize)
        setVisible(m_alwaysShown || Navigation(m_container).canGoBack());
    return ui::Button::eventFilter(watched, event);
}

} // namespace kelza
