#include "features/fields/presentation/create_field_screen.h"
#include "features/fields/presentation/fields_list_screen.h"
#include "support/route_checks.h"

namespace kelza::test {

namespace {

// Without a field passed along, the form registers one.
bool createsNewField(const CreateFieldScreen &screen)
{
    return !screen.isEditing();
}

} // namespace

QList<RouteCheck> fieldsRouteChecks()
{
    return {
        opens<FieldsListScreen>("/fields"),
        opensWhere<CreateFieldScreen>("/fields/create", createsNewField),
    };
}

} // namespace kelza::test
