#include "features/players/presentation/widgets/pushed_page_frame.h"

#include "platform/routing/back_button.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/themed_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

void layOutPushedPage(ProviderContainer &container, QWidget *page, const QString &title, QWidget *body,
                      const QList<QWidget *> &actions)
{
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(8, 8, 16, 8);
    bar->addWidget(new BackButton(container, page));
    bar->addWidget(
        new ThemedLabel(title,
                        [](const ui::ThemeData &t) { return t.textTheme.titleLarge.withColor(t.appBar.foreground); }),
        1);
    for (QWidget *action : actions)
        bar->addWidget(action);

    page->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(body, 1);
}

} // namespace kelza
