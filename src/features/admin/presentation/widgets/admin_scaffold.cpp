#include "features/admin/presentation/widgets/admin_scaffold.h"

#include "platform/ui/list_template.h"
#include "platform/ui/tokens.h"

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
    addFillingSection(list);
    const auto fit = [this, list](bool wide) {
        setScrolls(!wide);
        list->setFillsHeight(wide);
        setBodyMargins(wide ? QMargins(AppSpacing::xl, AppSpacing::md, AppSpacing::xl, AppSpacing::md)
                            : QMargins(AppSpacing::md, AppSpacing::md, AppSpacing::md, AppSpacing::xl));
    };
    connect(list, &ui::ListTemplate::wideChanged, this, fit);
    fit(list->isWide());
}

} // namespace kelza
