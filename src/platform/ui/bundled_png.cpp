#include "platform/ui/bundled_png.h"

#include <QHash>
#include <QImageReader>

namespace kelza::ui {

QImage readBundledPng(const QString &path)
{
    static QHash<QString, QImage> decoded;
    const auto found = decoded.constFind(path);
    if (found != decoded.cend())
        return *found;
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (!image.isNull())
        decoded.insert(path, image);
    return image;
}

} // namespace kelza::ui
