#include "features/admin/presentation/widgets/admin_list_body.h"

#include "platform/screen/page.h"
#include "platform/ui/list_template.h"

namespace kelza {

void setAdminListBody(ui::Page &page, ui::ListTemplate *list)
{
    page.addFillingSection(list);
    // The table stops asking for the height of all its rows before the page stops scrolling, and
    // the page scrolls before the cards ask for theirs: the window never has to grow.
    const auto fit = [&page, list] {
        if (list->isWide()) {
            list->setFillsHeight(true);
            page.setScrolls(false);
        } else {
            page.setScrolls(true);
            list->setFillsHeight(false);
        }
    };
    QObject::connect(list, &ui::ListTemplate::wideChanged, &page, fit, Qt::QueuedConnection);
    fit();
}

} // namespace kelza
