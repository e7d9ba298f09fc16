#include "platform/ui/bundled_png.h"

#include <QImageReader>

namespace kelza::ui {

QImage readBundledPng(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace kelza::ui
