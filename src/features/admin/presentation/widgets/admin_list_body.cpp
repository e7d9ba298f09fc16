#include "features/admin/presentation/widgets/admin_list_body.h"

#include "platform/screen/page.h"
#include "platform/ui/list_template.h"

namespace kelza {

void setAdminListBody(ui::Page &page, ui::ListTemplate *list)
{
    page.addFillingSection(list);
    const auto fit = [&page, list] {
        const bool wide = list->isWide();
        page.setScrolls(!wide);
        list->setFillsHeight(wide);
    };
    QObject::connect(list, &ui::ListTemplate::wideChanged, &page, fit, Qt::QueuedConnection);
    fit();
}

} // namespace kelza
