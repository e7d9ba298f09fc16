#pragma once

#include <QImage>
#include <QStringView>

namespace kelza::ui {

// A bundled PNG's pixels as the PNG reader decodes them, decoded when the client is built
// (tools/bundled_image_pixels) so that the start-up neither decodes it nor loads the image
// plug-ins the reader first asks.
struct BundledImagePixels
{
    QStringView path; // in the resources
    int width = 0;
    int height = 0;
    qsizetype bytesPerLine = 0;
    QImage::Format format = QImage::Format_Invalid;
    const uchar *bits = nullptr;
};

extern const BundledImagePixels bundledImagePixels[];
extern const qsizetype bundledImagePixelsCount;

} // namespace kelza::ui
