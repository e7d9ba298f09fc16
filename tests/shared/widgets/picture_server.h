/*
 * Gives widget tests a picture address that works and one that has no route, both on a local
 * server. The constructor encodes a small image as PNG in memory and registers it under the first
 * address.
 */
#pragma once

// A loopback server serving one small picture, and an image loader of its own over a
// temporary cache folder, for the pictures to load through.

#include "platform/media/network_image_loader.h"
#include "support/loopback_server.h"
#include "support/test_environment.h"

#include <QBuffer>
#include <QImage>

namespace kelza::test {

class PictureServer
{
public:
    PictureServer()
        : m_loader(nullptr, loaderOptions(m_folder))
    {
        // One flat colour, so any pixel of the drawn picture identifies it, however it is scaled.
        QImage image(QSize(4, 4), QImage::Format_ARGB32);
        image.fill(Qt::magenta);
        QBuffer buffer(&m_png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        ScriptedResponse picture;
        picture.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("image/png")});
        picture.body = m_png;
        m_server.setRoute("GET", QStringLiteral("/storage/pic.png"), picture);
    }

    QString pictureUrl() const { return m_server.url(QStringLiteral("/storage/pic.png")).toString(); }
    QString missingUrl() const { return m_server.url(QStringLiteral("/storage/absent.png")).toString(); }
    media::NetworkImageLoader &loader() { return m_loader; }

private:
    static media::NetworkImageLoaderOptions loaderOptions(const TemporaryFolder &folder)
    {
        media::NetworkImageLoaderOptions options;
        options.diskCacheDirectory = folder.filePath(QStringLiteral("images"));
        return options;
    }

    // Must stay above m_loader: members are built in this order and the loader's options read the
    // folder. Destruction runs backwards, so the loader goes before its cache folder.
    TemporaryFolder m_folder;
    LoopbackServer m_server;
    media::NetworkImageLoader m_loader;
    QByteArray m_png;
};

} // namespace kelza::test
