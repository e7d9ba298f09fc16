#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QSize>

#include <functional>

class QIODevice;

namespace kelza::media {

// Pictures from outside (the network, a file the user chose) are decoded only when their
// bytes say PNG, JPEG, GIF or WebP: never SVG (it may name local files), never any other
// format a plug-in happens to read.
bool isAcceptedImageFormat(const QByteArray &format);

// The most pixels a picture may have; a larger one is refused before anything is decoded.
inline constexpr qint64 kMaxImagePixels = 50'000'000;
// The same for formats whose reader cannot scale while it decodes (GIF and WebP here): the
// whole picture is held before it is scaled.
inline constexpr qint64 kMaxFullyDecodedPixels = 16'000'000;

enum class ImageRefusal {
    None,
    NotAnImage, // the bytes are no picture any reader knows
    UnsupportedFormat, // a picture, but not one of the accepted formats
    TooLarge, // more pixels than allowed
    Unreadable, // an accepted format whose content cannot be decoded
};

struct DecodedImage
{
    QImage image; // upright (the orientation the picture carries is applied); null when refused
    ImageRefusal refusal = ImageRefusal::None;
    // Decoded at the picture's own size (no smaller than any size it could be asked for).
    bool fullSize = false;
};

// The size to decode an upright picture of `size` at; never larger than `size`.
using ScaleRule = std::function<QSize(QSize size)>;

// The smallest scale of `size` that still covers `box` (both sides at least as large),
// never above `size` itself; `size` when the box is empty.
QSize coverScale(QSize size, QSize box);
// `size` narrowed to at most `maxWidth`, keeping its aspect (no height limit).
QSize widthScale(QSize size, int maxWidth);

// Decodes the picture `device` holds at the size `rule` gives (scaled while decoding where
// the format allows), then turns it upright. Checks the format and the pixel count first.
// Blocks: call it off the UI thread.
DecodedImage decodeImageFrom(QIODevice &device, const ScaleRule &rule);

// The picture held by `bytes`, decoded on a worker thread so that it covers `box` (in device
// pixels; empty: full size).
QCoro::Task<DecodedImage> decodeImage(QByteArray bytes, QSize box);

} // namespace kelza::media
