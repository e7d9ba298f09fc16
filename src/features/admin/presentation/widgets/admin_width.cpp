#include "features/admin/presentation/widgets/admin_width.h"

#include <QWidget>

namespace kelza {

bool isAdminWide(const QWidget *widget)
{
    return widget->window()->width() >= kAdminWideFrom;
}

} // namespace kelza
