#pragma once

#include <QPixmap>

namespace kelza {

// The application's emblem shown above the sign-in form, `height` logical pixels high.
QPixmap signInEmblem(int height, qreal devicePixelRatio);

} // namespace kelza
