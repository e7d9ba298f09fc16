/*
 * Keeps picture bytes by address in a Qt network disk cache that is driven directly, with no
 * network request. A write has two phases: prepare opens a device, then insert commits it or
 * remove drops it, so a partly written body is not committed.
 */
#include "platform/media/image_disk_cache.h"

#include <QIODevice>
#include <QNetworkCacheMetaData>
#include <QNetworkDiskCache>

namespace kelza::media {

ImageDiskCache::ImageDiskCache(const QString &directory, qint64 maxBytes)
    : m_store(std::make_unique<QNetworkDiskCache>())
{
    m_store->setCacheDirectory(directory);
    m_store->setMaximumCacheSize(maxBytes);
}

ImageDiskCache::~ImageDiskCache() = default;

std::optional<QByteArray> ImageDiskCache::read(const QUrl &url) const
{
    // The caller owns the device that data returns.
    const std::unique_ptr<QIODevice> file(m_store->data(url));
    if (!file)
        return std::nullopt;
    return file->readAll();
}

void ImageDiskCache::write(const QUrl &url, const QByteArray &bytes)
{
    QNetworkCacheMetaData meta;
    meta.setUrl(url);
    meta.setSaveToDisk(true);
    // This device stays owned by the cache, so it is not deleted here.
    QIODevice *file = m_store->prepare(meta);
    if (!file)
        return;
    if (file->write(bytes) == bytes.size())
        m_store->insert(file);
    else
        m_store->remove(url);
}

void ImageDiskCache::remove(const QUrl &url)
{
    m_store->remove(url);
}

} // namespace kelza::media
