/*
 * Draws badges, pitches and banners pixel by pixel and writes them as PNG files under a media
 * root. Each public function passes a key and a drawing function to save, which prepares the
 * folder, gets the bytes from a cache shared by the whole process and writes the file. The result
 * is the relative path, or an empty string if nothing was written.
 */
#include "demo_media.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QSaveFile>

#include <cmath>
#include <functional>

namespace kelza::devserver::demo_media {

namespace {

// The PNG of the picture `key` names, drawn and encoded once in the process: every
// server started after the first (the tests start many) writes the same bytes again.
QByteArray encoded(const QString &key, const std::function<QImage()> &draw)
{
    // The lock is held while drawing, so two threads asking for the same key draw it once. A
    // drawing function must not call back into encoded, because this mutex isn't recursive and
    // would deadlock.
    static QMutex mutex;
    static QHash<QString, QByteArray> pictures;
    const QMutexLocker lock(&mutex);
    auto picture = pictures.constFind(key);
    if (picture == pictures.constEnd()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        draw().save(&buffer, "PNG");
        picture = pictures.insert(key, png);
    }
    return *picture;
}

QString save(const QString &key, const std::function<QImage()> &draw, const QString &mediaRoot,
             const QString &relativePath)
{
    if (mediaRoot.isEmpty())
        return {};
    const QString path = QDir(mediaRoot).filePath(relativePath);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return {};
    const QByteArray png = encoded(key, draw);
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier file as it
    // was.
    if (png.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit())
        return {};
    return relativePath;
}

QImage badge(const QColor &primary, const QColor &secondary)
{
    constexpr int size = 128;
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const double centre = (size - 1) / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The centre is 63.5. Pixels farther away than that stay transparent, those beyond
            // 56.5 form the white rim, and the rest get diagonal stripes: at (50, 50), 100 / 22 is
            // 4, which is even, so primary.
            const double distance = std::hypot(x - centre, y - centre);
            if (distance > centre)
                continue;
            if (distance > centre - 7)
                image.setPixelColor(x, y, Qt::white);
            else
                image.setPixelColor(x, y, ((x + y) / 22) % 2 == 0 ? primary : secondary);
        }
    }
    return image;
}

QImage pitch()
{
    constexpr int width = 320;
    constexpr int height = 200;
    QImage image(width, height, QImage::Format_RGB32);
    const QColor light(76, 160, 80);
    const QColor dark(62, 140, 68);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The circle has a radius of 32 around (160, 100), and the 0.8 tolerance keeps its
            // outline closed on whole pixels.
            const bool line = x == 10 || x == width - 11 || y == 10 || y == height - 11 || x == width / 2 ||
                std::abs(std::hypot(x - width / 2.0, y - height / 2.0) - 32) < 0.8;
            image.setPixelColor(x, y, line ? QColor(Qt::white) : ((x / 32) % 2 == 0 ? light : dark));
        }
    }
    return image;
}

QImage banner(const QColor &from, const QColor &to)
{
    constexpr int width = 480;
    constexpr int height = 240;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Runs from 0 at the top left to 718 / 720 at the bottom right, so each component
            // stays between those of the two colours.
            const double t = double(x + y) / (width + height);
            image.setPixelColor(x, y,
                                QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                                                 float(from.greenF() + (to.greenF() - from.greenF()) * t),
                                                 float(from.blueF() + (to.blueF() - from.blueF()) * t)));
        }
    }
    return image;
}

// A colour as part of a picture's key, exact to the 16 bits of each component.
QString colourKey(const QColor &colour)
{
    return QString::number(quint64(colour.rgba64()), 16);
}

} // namespace

QString writeBadge(const QString &mediaRoot, const QString &relativePath, const QColor &primary,
                   const QColor &secondary)
{
    // The key must name everything the drawing depends on, or a cached picture with other colours
    // would be returned.
    const QString key = QStringLiteral("badge ") + colourKey(primary) + QLatin1Char(' ') + colourKey(secondary);
    return save(
        key, [&] { return badge(primary, secondary); }, mediaRoot, relativePath);
}

QString writePitch(const QString &mediaRoot, const QString &relativePath)
{
    return save(QStringLiteral("pitch"), pitch, mediaRoot, relativePath);
}

QString writeBanner(const QString &mediaRoot, const QString &relativePath, const QColor &from, const QColor &to)
{
    const QString key = QStringLiteral("banner ") + colourKey(from) + QLatin1Char(' ') + colourKey(to);
    return save(
        key, [&] { return banner(from, to); }, mediaRoot, relativePath);
}

} // namespace kelza::devserver::demo_media
