/*
 * Builds the path that addresses a plan's image from the plan's id.
 */
#include "features/admin/data/admin_endpoints.h"

namespace kelza {

QString AdminEndpoints::planImage(qint64 id)
{
    return QStringLiteral("/plans/%1/image").arg(id);
}

} // namespace kelza
