#include "platform/ui/bundled_png.h"

#include "platform/ui/bundled_image_pixels.h"

#include <QHash>
#include <QImageReader>

#include <algorithm>

namespace kelza::ui {

namespace {

QImage decode(const QString &path)
{
    const BundledImagePixels *end = bundledImagePixels + bundledImagePixelsCount;
    const BundledImagePixels *found =
        std::find_if(bundledImagePixels, end, [&path](const BundledImagePixels &image) { return image.path == path; });
    // Shared, not copied: the image copies them once it is changed.
    if (found != end)
        return QImage(found->bits, found->width, found->height, found->bytesPerLine, found->format);
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

QImage readBundledPng(const QString &path)
{
    static QHash<QString, QImage> decoded;
    const auto found = decoded.constFind(path);
    if (found != decoded.cend())
        return *found;
    const QImage image = decode(path);
    if (!image.isNull())
        decoded.insert(path, image);
    return image;
}

} // namespace kelza::ui
