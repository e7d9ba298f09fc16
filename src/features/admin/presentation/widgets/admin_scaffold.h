#pragma once

#include "features/admin/presentation/widgets/admin_section.h"
#include "platform/screen/sectioned_page.h"

#include <QPointer>

#include <optional>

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

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Lays the page out for the way the list shows its records. It runs once the window has
    // laid out its new size, never inside that layout pass (the body cannot move in or out of
    // the page's scroll area while the area is being laid out), and before the window reads
    // the minimum size of the page's new state (a page that does not scroll around cards would
    // make the window grow).
    void fitList();

    AdminSection m_section;
    ui::ListTemplate *m_list = nullptr;
    std::optional<bool> m_fittedWide;
    QPointer<QWidget> m_window;
};

} // namespace kelza
