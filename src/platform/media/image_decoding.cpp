/*
 * Decodes a picture in guarded steps: the format is told from the bytes, the stored size is read
 * and held against a pixel limit, and only then are pixels decoded, smaller if the rule asks for
 * it. A step that fails gives a null image with its reason. Rules see upright sizes while the
 * reader works in stored ones, so sizes are transposed both ways for a picture turned by a
 * quarter. The coroutine runs the same steps on a worker thread with the covering rule.
 */
#include "platform/media/image_decoding.h"

#include <QBuffer>
#include <QCoro/QCoroFuture>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace kelza::media {

namespace {

DecodedImage refused(ImageRefusal why)
{
    return DecodedImage{QImage(), why, false};
}

// Rounding up keeps the result covering the box, and the tiny subtraction stops floating-point
// noise just above a whole number from adding a pixel. A very thin picture keeps at least one
// pixel per side.
QSize scaledBy(QSize size, double factor)
{
    return QSize(qMax(1, int(std::ceil(size.width() * factor - 1e-9))),
                 qMax(1, int(std::ceil(size.height() * factor - 1e-9))));
}

} // namespace

bool isAcceptedImageFormat(const QByteArray &format)
{
    static const QByteArrayList accepted = {"png", "jpeg", "jpg", "gif", "webp"};
    return accepted.contains(format.toLower());
}

QSize coverScale(QSize size, QSize box)
{
    if (box.isEmpty() || size.isEmpty())
        return size;
    // The larger ratio makes both sides cover: 4000x3000 for a 200x200 box takes 200/3000, giving
    // 267x200, while 200/4000 would leave the height at 150.
    const double factor = qMax(double(box.width()) / size.width(), double(box.height()) / size.height());
    return factor >= 1.0 ? size : scaledBy(size, factor);
}

QSize widthScale(QSize size, int maxWidth)
{
    if (maxWidth <= 0 || size.width() <= maxWidth)
        return size;
    return QSize(maxWidth, qMax(1, qRound(size.height() * double(maxWidth) / size.width())));
}

DecodedImage decodeImageFrom(QIODevice &device, const ScaleRule &rule)
{
    // Only the bytes tell what the picture is, never a name or an announced type.
    const QByteArray format = QImageReader::imageFormat(&device);
    if (format.isEmpty())
        return refused(ImageRefusal::NotAnImage);
    if (!isAcceptedImageFormat(format))
        return refused(ImageRefusal::UnsupportedFormat);
    QImageReader reader(&device, format);
    reader.setAutoTransform(true);
    // The stored size, before the orientation the picture carries is applied.
    const QSize stored = reader.size();
    if (!stored.isValid())
        return refused(ImageRefusal::Unreadable);
    const bool scalesWhileDecoding = reader.supportsOption(QImageIOHandler::ScaledSize);
    // Widened before multiplying, since the product of two int sides can overflow an int.
    const qint64 pixels = qint64(stored.width()) * stored.height();
    if (pixels > (scalesWhileDecoding ? kMaxImagePixels : kMaxFullyDecodedPixels))
        return refused(ImageRefusal::TooLarge);

    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    const QSize upright = turned ? stored.transposed() : stored;
    QSize wanted = rule ? rule(upright) : upright;
    // A rule can only shrink: an empty answer, or one larger on either side, falls back to the
    // full size.
    if (wanted.isEmpty() || wanted.width() > upright.width() || wanted.height() > upright.height())
        wanted = upright;
    // The reader scales in the stored orientation, then turns the picture upright.
    if (wanted != upright)
        reader.setScaledSize(turned ? wanted.transposed() : wanted);
    QImage image = reader.read();
    if (image.isNull())
        return refused(ImageRefusal::Unreadable);
    return DecodedImage{std::move(image), ImageRefusal::None, wanted == upright};
}

QCoro::Task<DecodedImage> decodeImage(QByteArray bytes, QSize box)
{
    co_return co_await QtConcurrent::run(
        [](const QByteArray &data, QSize cover) {
            QBuffer buffer;
            buffer.setData(data);
            buffer.open(QIODevice::ReadOnly);
            return decodeImageFrom(buffer, [cover](QSize size) { return coverScale(size, cover); });
        },
        std::move(bytes), box);
}

} // namespace kelza::media
