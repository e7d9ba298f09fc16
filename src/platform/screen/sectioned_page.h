#pragma once

#include "platform/screen/page.h"
#include "platform/ui/section_tabs.h"

#include <QList>

namespace kelza::ui {

// A page of an area split in sections (the administration): the page scaffold with, right
// under its title bar, the row of the area's section tabs, the current one marked. Choosing
// another tab replaces this page by that section's page (going back does not return here);
// the current tab does nothing. The body is centred, at most setMaxWidth wide.
//
//   AdminUsersScreen::AdminUsersScreen(ProviderContainer &container, QWidget *parent)
//       : ui::SectionedPage(container, adminSections(), int(AdminSection::users), parent)
//   {
//       setTitle(u"Administration"_s);
//       setMaxWidth(kAdminMaxWidth);
//       addFillingSection(m_list);
//   }
class SectionedPage : public Page
{
    Q_OBJECT

public:
    SectionedPage(ProviderContainer &container, const QList<SectionTab> &sections, int current,
                  QWidget *parent = nullptr);

    SectionTabs *sectionTabs() const { return m_tabs; }

private:
    SectionTabs *m_tabs;
};

} // namespace kelza::ui
