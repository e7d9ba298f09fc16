#pragma once

#include <QImage>
#include <QString>

namespace kelza::ui {

// A PNG bundled with the application: the pixels decoded when the client was built for the
// images shown at start-up (bundled_image_pixels.h), the others read as PNG without asking
// the other image plug-ins first (asking them loads each one and its libraries).
// Each file is decoded once (the emblem is both the window's icon and the sign-in page's
// picture); later calls share that image. From the GUI thread only.
QImage readBundledPng(const QString &path);

} // namespace kelza::ui
