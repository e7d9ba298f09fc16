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

bool NetworkImageLoader::covers(const Decoded &decoded, QSize box)
{
    if (decoded.fullSize)
        return true;
    return !box.isEmpty() && decoded.image.width() >= box.width() && decoded.image.height() >= box.height();
}

QImage NetworkImageLoader::cachedImage(const QUrl &url, QSize box) const
{
    const Decoded *decoded = m_memory.object(keyOf(url));
    return decoded && covers(*decoded, box) ? decoded->image : QImage();
}

QCoro::Task<QImage> NetworkImageLoader::load(QUrl url, QSize box)
{
    if (!isDownloadableImageUrl(url))
        co_return QImage();
    const QString key = keyOf(url);
    if (const Decoded *decoded = m_memory.object(key); decoded && covers(*decoded, box))
        co_return decoded->image;
    const QString loadKey = key + QStringLiteral(" %1x%2").arg(box.width()).arg(box.height());
    if (m_inFlight.contains(loadKey)) {
        const QFuture<QImage> pending = m_inFlight.value(loadKey);
        co_return co_await pending;
    }

    QPromise<QImage> promise;
    promise.start();
    m_inFlight.insert(loadKey, promise.future());
    QPointer<NetworkImageLoader> self(this);
    Decoded decoded;
    try {
        decoded = co_await fetch(url, box);
    } catch (...) {
        decoded = Decoded();
    }
    if (self) {
        m_inFlight.remove(loadKey);
        // The larger of what is kept and what was decoded stays: a picture shown in a small
        // and a large place is decoded once more for the large one, not each time.
        const Decoded *kept = m_memory.object(key);
        if (!decoded.image.isNull() && (!kept || !covers(*kept, decoded.image.size())))
            m_memory.insert(key, new Decoded(decoded), costOf(decoded.image));
    }
    promise.addResult(decoded.image);
    promise.finish();
    co_return decoded.image;
}

// Every await is followed by a check that the loader still exists.
QCoro::Task<NetworkImageLoader::Decoded> NetworkImageLoader::fetch(QUrl url, QSize box)
{
    QPointer<NetworkImageLoader> self(this);
    if (const std::optional<QByteArray> stored = m_disk.read(url)) {
        const DecodedImage decoded = co_await decodeImage(*stored, box);
        if (!decoded.image.isNull() || !self)
            co_return Decoded{decoded.image, decoded.fullSize};
        m_disk.remove(url);
    }
    const ImageDownloadLimits limits{m_options.maxDownloadBytes, m_options.transferTimeout};
    const std::optional<QByteArray> downloaded = co_await downloadImage(*m_manager, url, limits, this);
    if (!downloaded || !self)
        co_return Decoded();
    const DecodedImage decoded = co_await decodeImage(*downloaded, box);
    if (!decoded.image.isNull() && self)
        m_disk.write(url, *downloaded);
    co_return Decoded{decoded.image, decoded.fullSize};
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
