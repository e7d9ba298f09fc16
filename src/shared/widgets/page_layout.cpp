#include "shared/widgets/page_layout.h"

#include <QVBoxLayout>
#include <QWidget>

namespace kelza {

void layOutPage(QWidget *page, QLayout *bar, QWidget *body)
{
    page->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(body, 1);
}

} // namespace kelza
