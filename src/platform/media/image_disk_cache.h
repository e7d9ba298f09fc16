#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QNetworkDiskCache;

namespace kelza::media {

// The downloaded bytes of pictures, kept on disk under `directory` by address. Files
// are named after a hash of the address, never after the address itself; once the
// total passes `maxBytes` the least recently used files go first.
class ImageDiskCache
{
public:
    ImageDiskCache(const QString &directory, qint64 maxBytes);
    ~ImageDiskCache();
    ImageDiskCache(const ImageDiskCache &) = delete;
    ImageDiskCache &operator=(const ImageDiskCache &) = delete;

    std::optional<QByteArray> read(const QUrl &url) const;
    void write(const QUrl &url, const QByteArray &bytes);
    void remove(const QUrl &url);

private:
    std::unique_ptr<QNetworkDiskCache> m_store;
};

} // namespace kelza::media
