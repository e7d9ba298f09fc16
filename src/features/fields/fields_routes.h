#pragma once

#include "platform/routing/screen_route.h"

#include <QList>

namespace kelza {

// Fields: list and form.
QList<ScreenRoute> fieldsRoutes();

} // namespace kelza
