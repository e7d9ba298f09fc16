#include "features/admin/presentation/admin_section_placeholder.h"

#include "platform/ui/empty_state.h"

namespace kelza {

AdminSectionPlaceholder::AdminSectionPlaceholder(ProviderContainer &container, AdminSection section, QWidget *parent)
    : AdminScaffold(container, section, parent)
{
    const QString soonText = QStringLiteral("Bientôt disponible");
    auto *soon = new ui::EmptyState(adminSectionIcon(section), soonText); // kit: allow a page to come, not a list
    soon->setObjectName(QStringLiteral("adminSectionPlaceholder"));
    addSection(soon);
}

} // namespace kelza
