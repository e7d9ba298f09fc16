#include "platform/screen/sectioned_page.h"

#include "platform/routing/navigation.h"

namespace kelza::ui {

SectionedPage::SectionedPage(ProviderContainer &container, const QList<SectionTab> &sections, int current,
                             QWidget *parent)
    : Page(container, parent)
    , m_tabs(new SectionTabs(sections, current, this))
{
    addBarRow(m_tabs);
    connect(m_tabs, &SectionTabs::chosen, this,
            [this, sections](int index) { Navigation(this->container()).replace(sections[index].path); });
}

} // namespace kelza::ui
