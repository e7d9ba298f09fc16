#include "features/fields/fields_routes.h"

namespace kelza {

QList<ScreenRoute> fieldsRoutes()
{
    return {
        placeholderRoute(QStringLiteral("/fields"), QStringLiteral("FieldsListScreen")),
        placeholderRoute(QStringLiteral("/fields/create"), QStringLiteral("CreateFieldScreen"), {}, true),
    };
}

} // namespace kelza
