#include "features/admin/presentation/widgets/admin_scaffold.h"

#include "platform/ui/data_table.h"
#include "platform/ui/list_template.h"
#include "platform/ui/tokens.h"

#include <QEvent>

namespace kelza {

AdminScaffold::AdminScaffold(ProviderContainer &container, AdminSection section, QWidget *parent)
    : ui::SectionedPage(container, adminSections(), int(section), parent)
    , m_section(section)
{
    setTitle(QStringLiteral("Administration"));
    setMaxWidth(kAdminMaxWidth);
}

void AdminScaffold::setListPage(ui::ListTemplate *list)
{
    m_list = list;
    // The window is at least 1000 wide while the page does not scroll: the list takes the width
    // it is given, and the window can be made narrow in one step (the page scrolls, with cards,
    // once it is).
    list->setSizePolicy(QSizePolicy::Ignored, list->sizePolicy().verticalPolicy());
    addFillingSection(list);
    // A change of the list's own, outside a resize of the window (its views set, the page
    // shown again), waits for the layout pass it may come from.
    connect(list, &ui::ListTemplate::wideChanged, this, &AdminScaffold::fitList, Qt::QueuedConnection);
    fitList();
}

void AdminScaffold::showEvent(QShowEvent *event)
{
    ui::SectionedPage::showEvent(event);
    // The window is known once shown; the list, shown before the page, has looked at it.
    if (window() != m_window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window();
        m_window->installEventFilter(this);
    }
    fitList();
}

bool AdminScaffold::eventFilter(QObject *watched, QEvent *event)
{
    // The window's layout has placed everything at the new size by now.
    if (watched == m_window && event->type() == QEvent::Resize)
        fitList();
    return ui::SectionedPage::eventFilter(watched, event);
}

void AdminScaffold::fitList()
{
    if (!m_list || m_fittedWide == m_list->isWide())
        return;
    const bool wide = m_list->isWide();
    m_fittedWide = wide;
    setScrolls(!wide);
    m_list->setFillsHeight(wide);
    // The table, hidden while the page scrolls, never asks for the height of all its rows: shown
    // again, it would hold the window to that height until the page stops scrolling.
    if (ui::DataTable *table = m_list->table())
        table->setFitsRows(false);
    setBodyMargins(wide ? QMargins(AppSpacing::xl, AppSpacing::md, AppSpacing::xl, AppSpacing::md)
                        : QMargins(AppSpacing::md, AppSpacing::md, AppSpacing::md, AppSpacing::xl));
}

} // namespace kelza
