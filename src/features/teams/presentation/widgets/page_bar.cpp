#include "features/teams/presentation/widgets/page_bar.h"

#include "platform/routing/back_button.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/themed_label.h"

#include <QHBoxLayout>

namespace kelza {

QHBoxLayout *pageBar(ProviderContainer &container, QWidget *page, const QString &title)
{
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(8, 8, 16, 8);
    bar->addWidget(new BackButton(container, page));
    bar->addSpacing(8);
    bar->addWidget(
        new ThemedLabel(title,
                        [](const ui::ThemeData &t) { return t.textTheme.titleLarge.withColor(t.appBar.foreground); }),
        1);
    return bar;
}

} // namespace kelza
