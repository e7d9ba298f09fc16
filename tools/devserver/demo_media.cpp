#include "demo_media.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <cmath>

namespace kelza::devserver::demo_media {

namespace {

QString save(const QImage &image, const QString &mediaRoot, const QString &relativePath)
{
    if (mediaRoot.isEmpty())
        return {};
    const QString path = QDir(mediaRoot).filePath(relativePath);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !image.save(path, "PNG"))
        return {};
    return relativePath;
}

} // namespace

QString writeBadge(const QString &mediaRoot, const QString &relativePath, const QColor &primary,
                   const QColor &secondary)
{
    constexpr int size = 128;
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const double centre = (size - 1) / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double distance = std::hypot(x - centre, y - centre);
            if (distance > centre)
                continue;
            if (distance > centre - 7)
                image.setPixelColor(x, y, Qt::white);
            else
                image.setPixelColor(x, y, ((x + y) / 22) % 2 == 0 ? primary : secondary);
        }
    }
    return save(image, mediaRoot, relativePath);
}

QString writePitch(const QString &mediaRoot, const QString &relativePath)
{
    constexpr int width = 320;
    constexpr int height = 200;
    QImage image(width, height, QImage::Format_RGB32);
    const QColor light(76, 160, 80);
    const QColor dark(62, 140, 68);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool line = x == 10 || x == width - 11 || y == 10 || y == height - 11 || x == width / 2 ||
                std::abs(std::hypot(x - width / 2.0, y - height / 2.0) - 32) < 0.8;
            image.setPixelColor(x, y, line ? QColor(Qt::white) : ((x / 32) % 2 == 0 ? light : dark));
        }
    }
    return save(image, mediaRoot, relativePath);
}

QString writeBanner(const QString &mediaRoot, const QString &relativePath, const QColor &from, const QColor &to)
{
    constexpr int width = 480;
    constexpr int height = 240;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double t = double(x + y) / (width + height);
            image.setPixelColor(x, y,
                                QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                                                 float(from.greenF() + (to.greenF() - from.greenF()) * t),
                                                 float(from.blueF() + (to.blueF() - from.blueF()) * t)));
        }
    }
    return save(image, mediaRoot, relativePath);
}

} // namespace kelza::devserver::demo_media
