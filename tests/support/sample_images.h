#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSize>

namespace kelza::test {

// Pictures that tests hand to the decoders.

inline QByteArray encodedImage(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// A picture of `size` with a red block in its top left corner (a quarter of each side) on
// blue: what is up and left shows after any turn.
inline QImage markedImage(QSize size, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    image.fill(Qt::blue);
    QPainter(&image).fillRect(0, 0, size.width() / 4, size.height() / 4, Qt::red);
    return image;
}

// `jpeg` with an EXIF block saying how to turn it upright (6: a quarter turn clockwise),
// as cameras write it.
inline QByteArray withExifOrientation(const QByteArray &jpeg, quint16 orientation)
{
    QByteArray tiff("II*\0\x08\0\0\0", 8); // little endian, first directory at 8
    tiff += QByteArray("\x01\x00", 2); // one entry
    tiff += QByteArray("\x12\x01\x03\x00\x01\x00\x00\x00", 8); // Orientation, SHORT, 1 value
    tiff += char(orientation & 0xff);
    tiff += char(orientation >> 8);
    tiff += QByteArray(2, '\0');
    tiff += QByteArray(4, '\0'); // no next directory
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    const int length = int(payload.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment += char(length >> 8);
    segment += char(length & 0xff);
    return jpeg.left(2) + segment + payload + jpeg.mid(2);
}

// A one-pixel GIF.
inline QByteArray tinyGif()
{
    return QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                      "!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                      43);
}

inline QByteArray svgImage()
{
    return QByteArrayLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'>"
                             "<image href='file:///etc/hostname' width='64' height='64'/></svg>");
}

// A few kilobytes of PNG that hold `side` × `side` pixels of one colour (with transparency:
// 4 bytes a pixel once decoded).
inline QByteArray decompressionBomb(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(QColor(20, 120, 60, 200));
    return encodedImage(image, "PNG");
}

} // namespace kelza::test
