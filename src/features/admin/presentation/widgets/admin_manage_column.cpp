#include "features/admin/presentation/widgets/admin_manage_column.h"

#include "platform/ui/tokens.h"

#include <algorithm>

namespace kelza {

namespace {

constexpr int kManageColumnWidth = 110; // kit: allow the width the administration tables give their action

} // namespace

int adminManageColumnWidth()
{
    const ui::Button probe(ui::Button::Kind::Filled, QStringLiteral("Gérer"));
    // The table's action cells keep AppSpacing::sm on either side of their buttons.
    return std::max(kManageColumnWidth, probe.sizeHint().width() + 2 * AppSpacing::sm);
}

} // namespace kelza
