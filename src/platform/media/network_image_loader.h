#pragma once

#include "platform/media/image_disk_cache.h"
#include "platform/media/image_download.h"
#include "platform/providers/provider.h"

#include <QCache>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>

class QNetworkAccessManager;

namespace kelza::media {

struct NetworkImageLoaderOptions
{
    // Empty: "images" under the application's cache location.
    QString diskCacheDirectory;
    qint64 maxDownloadBytes = 10 * 1024 * 1024;
    qint64 maxDiskCacheBytes = 200 * 1024 * 1024;
    qint64 maxMemoryCacheBytes = 100 * 1024 * 1024;
    std::chrono::milliseconds transferTimeout = std::chrono::seconds(30);
};

// Loads the pictures of avatars and covers: from the in-memory cache of decoded images,
// else from the disk cache, else from the network (an anonymous GET: no token, no
// cookies). Only http(s) addresses are fetched, and only PNG, JPEG, GIF and WebP pictures
// are decoded (see decodeImageFrom). Pictures are decoded off the UI thread, scaled down
// to the size of the place that shows them: the memory cache keeps, for each address, the
// largest size asked for so far. Loads of one address and size at the same time share one
// download.
class NetworkImageLoader final : public QObject
{
    Q_OBJECT

public:
    // `manager` null: the loader makes its own.
    explicit NetworkImageLoader(QNetworkAccessManager *manager = nullptr, NetworkImageLoaderOptions options = {},
                                QObject *parent = nullptr);
    ~NetworkImageLoader() override;

    // The decoded picture when it is in memory at a size that covers `box` (device pixels;
    // empty: the picture's own size); a null image otherwise.
    QImage cachedImage(const QUrl &url, QSize box = {}) const;
    // The picture at `url`, scaled down to cover `box` (device pixels; empty: the
    // picture's own size), or a null image when it cannot be had (not an http(s) address,
    // a failed or oversized download, bytes that are no accepted picture, too many
    // pixels). Never throws.
    QCoro::Task<QImage> load(QUrl url, QSize box = {});

    // Empties the in-memory cache of decoded images; the disk cache stays.
    void clearMemoryCache();

private:
    struct Decoded
    {
        QImage image;
        // Decoded at the picture's own size: it covers any box.
        bool fullSize = false;
    };

    QCoro::Task<Decoded> fetch(QUrl url, QSize box);
    static bool covers(const Decoded &decoded, QSize box);

    QNetworkAccessManager *m_manager;
    NetworkImageLoaderOptions m_options;
    ImageDiskCache m_disk;
    QCache<QString, Decoded> m_memory;
    // The loads under way, by address and size: later callers of the same address and size
    // await their result (a null image when the load failed).
    QHash<QString, QFuture<QImage>> m_inFlight;
};

} // namespace kelza::media

namespace kelza {

// The image loader of the run: avatars and covers load through it (tests override it
// with one over their own server and cache folder).
extern const Provider<std::shared_ptr<media::NetworkImageLoader>> networkImageLoaderProvider;

} // namespace kelza
