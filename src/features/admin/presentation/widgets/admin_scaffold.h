#pragma once

#include "features/admin/presentation/widgets/admin_section.h"
#include "platform/screen/sectioned_page.h"

namespace kelza {

namespace ui {
class ListTemplate;
}

// The frame of every administration page: the title bar ("Administration" unless the page
// gives its own), the row of section tabs right under it with `section` marked, and the body,
// centred, at most kAdminMaxWidth wide. Another tab replaces this page by its section's page
// (going back does not return here); the current tab does nothing.
//
//   AdminUsersScreen::AdminUsersScreen(ProviderContainer &container, QWidget *parent)
//       : AdminScaffold(container, AdminSection::users, parent)
//   {
//       setListPage(m_list);        // an AdminListPage: fills the height when wide, scrolls when narrow
//   }
//   A page that is not a list adds its sections as any page does: addSection(widget, gap).
class AdminScaffold : public ui::SectionedPage
{
    Q_OBJECT

public:
    static constexpr int kAdminMaxWidth = 1400; // kit: allow the administration's widest body

    AdminScaffold(ProviderContainer &container, AdminSection section, QWidget *parent = nullptr);

    AdminSection section() const { return m_section; }

    // Makes `list` the body: it takes the height left while it shows its table (the table
    // scrolls its rows, the page bar stays under it), and the page scrolls while it shows cards.
    void setListPage(ui::ListTemplate *list);

private:
    AdminSection m_section;
};

} // namespace kelza
