#include "platform/media/network_image_loader.h"

#include "platform/media/image_decoding.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPromise>
#include <QStandardPaths>

#include <limits>

namespace kelza::media {

namespace {

QString defaultDiskCacheDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images");
}

QString keyOf(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded);
}

// Cost of a decoded picture in the memory cache, in KiB.
int costOf(const QImage &image)
{
    return int(qMax<qint64>(1, image.sizeInBytes() / 1024));
}

} // namespace

NetworkImageLoader::NetworkImageLoader(QNetworkAccessManager *manager, NetworkImageLoaderOptions options,
                                       QObject *parent)
    : QObject(parent)
    , m_manager(manager ? manager : new QNetworkAccessManager(this))
    , m_options(std::move(options))
    , m_disk(m_options.diskCacheDirectory.isEmpty() ? defaultDiskCacheDirectory() : m_options.diskCacheDirectory,
             m_options.maxDiskCacheBytes)
    , m_memory(int(qMin<qint64>(m_options.maxMemoryCacheBytes / 1024, std::numeric_limits<int>::max())))
{ }

NetworkImageLoader::~NetworkImageLoader()
{
    // The downloads under way end here. Their coroutines resume on a later turn of the event
    // loop, find the loader gone and give no picture; their replies are kept until then (as
    // children of the manager they would go with it, and the resumption with them).
    for (QNetworkReply *reply : m_manager->findChildren<QNetworkReply *>()) {
        if (reply->request().originatingObject() == this) {
            reply->setParent(nullptr);
            reply->abort();
            reply->deleteLater();
        }
    }
}

QImage NetworkImageLoader::cachedImage(const QUrl &url) const
{
    const QImage *image = m_memory.object(keyOf(url));
    return image ? *image : QImage();
}

QCoro::Task<QImage> NetworkImageLoader::load(QUrl url)
{
    if (!isDownloadableImageUrl(url))
        co_return QImage();
    const QString key = keyOf(url);
    if (const QImage *image = m_memory.object(key))
        co_return *image;
    if (m_inFlight.contains(key)) {
        const QFuture<QImage> pending = m_inFlight.value(key);
        co_return co_await pending;
    }

    QPromise<QImage> promise;
    promise.start();
    m_inFlight.insert(key, promise.future());
    QPointer<NetworkImageLoader> self(this);
    QImage image;
    try {
        image = co_await fetch(url);
    } catch (...) {
        image = QImage();
    }
    if (self) {
        m_inFlight.remove(key);
        if (!image.isNull())
            m_memory.insert(key, new QImage(image), costOf(image));
    }
    promise.addResult(image);
    promise.finish();
    co_return image;
}

// Every await is followed by a check that the loader still exists.
QCoro::Task<QImage> NetworkImageLoader::fetch(QUrl url)
{
    QPointer<NetworkImageLoader> self(this);
    if (const std::optional<QByteArray> stored = m_disk.read(url)) {
        const QImage image = co_await decodeImage(*stored);
        if (!image.isNull() || !self)
            co_return image;
        m_disk.remove(url);
    }
    const ImageDownloadLimits limits{m_options.maxDownloadBytes, m_options.transferTimeout};
    const std::optional<QByteArray> downloaded = co_await downloadImage(*m_manager, url, limits, this);
    if (!downloaded || !self)
        co_return QImage();
    const QImage image = co_await decodeImage(*downloaded);
    if (!image.isNull() && self)
        m_disk.write(url, *downloaded);
    co_return image;
}

void NetworkImageLoader::clearMemoryCache()
{
    m_memory.clear();
}

} // namespace kelza::media

namespace kelza {

const Provider<std::shared_ptr<media::NetworkImageLoader>> networkImageLoaderProvider{
    [](Ref &) { return std::make_shared<media::NetworkImageLoader>(); }};

} // namespace kelza
