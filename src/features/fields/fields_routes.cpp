#include "features/fields/fields_routes.h"

#include "features/fields/presentation/create_field_screen.h"
#include "features/fields/presentation/fields_list_screen.h"

namespace kelza {

QList<ScreenRoute> fieldsRoutes()
{
    return {
        screenRoute<FieldsListScreen>(QStringLiteral("/fields")),
        {QStringLiteral("/fields/create"),
         [](ProviderContainer &container, const RouterState &state) {
             // Creation; with a field passed along, the edit of that field.
             const Field *field = state.extraAs<Field>();
             return new CreateFieldScreen(container, field ? std::optional<Field>(*field) : std::nullopt);
         }},
    };
}

} // namespace kelza
