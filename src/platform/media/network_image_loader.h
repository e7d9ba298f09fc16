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
// cookies). Only http(s) addresses are fetched. Pictures are decoded off the UI thread;
// loads of one address at the same time share one download.
class NetworkImageLoader final : public QObject
{
    Q_OBJECT

public:
    // `manager` null: the loader makes its own.
    explicit NetworkImageLoader(QNetworkAccessManager *manager = nullptr, NetworkImageLoaderOptions options = {},
                                QObject *parent = nullptr);
    ~NetworkImageLoader() override;

    // The decoded picture when it is in memory; a null image otherwise.
    QImage cachedImage(const QUrl &url) const;
    // The picture at `url`, or a null image when it cannot be had (not an http(s)
    // address, a failed or oversized download, bytes that are no picture). Never throws.
    QCoro::Task<QImage> load(QUrl url);

    // Empties the in-memory cache of decoded images; the disk cache stays.
    void clearMemoryCache();

private:
    QCoro::Task<QImage> fetch(QUrl url);

    QNetworkAccessManager *m_manager;
    NetworkImageLoaderOptions m_options;
    ImageDiskCache m_disk;
    QCache<QString, QImage> m_memory;
    // The loads under way, by address: later callers of the same address await their
    // result (a null image when the load failed).
    QHash<QString, QFuture<QImage>> m_inFlight;
};

} // namespace kelza::media

namespace kelza {

// The image loader of the run: avatars and covers load through it (tests override it
// with one over their own server and cache folder).
extern const Provider<std::shared_ptr<media::NetworkImageLoader>> networkImageLoaderProvider;

} // namespace kelza
