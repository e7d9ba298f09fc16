/*
 * Puts a back arrow, a title and the given actions in one row, and hands that row and the body to
 * the shared page layout.
 */
#include "features/players/presentation/widgets/pushed_page_frame.h"

#include "platform/routing/back_button.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/page_layout.h"
#include "shared/widgets/themed_label.h"

#include <QHBoxLayout>

namespace kelza {

void layOutPushedPage(ProviderContainer &container, QWidget *page, const QString &title, QWidget *body,
                      const QList<QWidget *> &actions)
{
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(8, 8, 16, 8);
    bar->addWidget(new BackButton(container, page));
    // Stretch 1 gives the title the spare width, which pushes the actions to the end of the bar.
    // Its style is a function of the theme, not a fixed colour.
    bar->addWidget(
        new ThemedLabel(title,
                        [](const ui::ThemeData &t) { return t.textTheme.titleLarge.withColor(t.appBar.foreground); }),
        1);
    for (QWidget *action : actions)
        bar->addWidget(action);

    layOutPage(page, bar, body);
}

} // namespace kelza
