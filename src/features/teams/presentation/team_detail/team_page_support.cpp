/*
 * Gives the team page's widgets a default way to open locations, a danger button and error
 * messages.
 */
#include "features/teams/presentation/team_detail/team_page_support.h"

#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/theme_manager.h"

#include <QLayout>
#include <QPointer>
#include <QWidget>

namespace kelza {

LocationOpener openerOr(LocationOpener opener, ProviderContainer &container)
{
    if (opener)
        return opener;
    // The lambda keeps only the container's address, so the container must outlive the opener. A
    // Navigation is made for each location opened.
    return [container = &container](const QString &location) { Navigation(*container).open(location); };
}

ui::Button *dangerButton(const QString &text, const QString &iconName, QWidget *parent)
{
    auto *button = new ui::Button(ui::Button::Kind::Filled, text, parent);
    if (!iconName.isEmpty())
        button->setIconName(iconName);
    button->setDanger(true);
    return button;
}

void showErrorSnack(QWidget *context, const QString &message)
{
    if (!message.isEmpty())
        ui::showSnack(context, message, true);
}

} // namespace kelza
