#include "shared/widgets/network_picture.h"

#include "platform/media/network_image_loader.h"
#include "platform/ui/screen_action.h"
#include "shared/utils/media_url.h"

#include <QGuiApplication>
#include <QPainter>
#include <QVariantAnimation>
#include <QtMath>

namespace kelza {

namespace {

// `place` in the device pixels of the sharpest screen.
QSize devicePixels(QSize place)
{
    const qreal ratio = qMax<qreal>(1.0, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
    return QSize(qCeil(place.width() * ratio), qCeil(place.height() * ratio));
}

} // namespace

NetworkPicture::NetworkPicture(media::NetworkImageLoader *loader, const std::optional<QString> &url, QSize place,
                               std::chrono::milliseconds fadeIn, QObject *parent)
    : QObject(parent)
    , m_fade(new QVariantAnimation(this))
{
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_fade->setDuration(int(fadeIn.count()));
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_opacity = value.toReal();
        Q_EMIT changed();
    });

    if (const std::optional<QString> address = mediaUrl(url))
        m_address = QUrl(*address);
    if (!hasAddress() || !loader)
        return;
    const QSize box = devicePixels(place);
    m_image = loader->cachedImage(m_address, box);
    if (m_image.isNull()) {
        m_loading = true;
        ui::ScreenAction::detached(this, load(QPointer<NetworkPicture>(this), loader, m_address, box));
    }
}

QCoro::Task<> NetworkPicture::load(QPointer<NetworkPicture> self, media::NetworkImageLoader *loader, QUrl address,
                                   QSize box)
{
    const QImage image = co_await loader->load(std::move(address), box);
    if (self)
        self->show(image);
}

void NetworkPicture::show(const QImage &image)
{
    m_loading = false;
    m_image = image;
    if (!m_image.isNull() && m_fade->duration() > 0) {
        m_opacity = 0.0;
        m_fade->start();
    }
    Q_EMIT changed();
}

void NetworkPicture::paintCover(QPainter &painter, const QRectF &box) const
{
    if (m_image.isNull() || m_opacity <= 0.0)
        return;
    const QSizeF source = m_image.size();
    const qreal scale = qMax(box.width() / source.width(), box.height() / source.height());
    QRectF shown(QPointF(), QSizeF(box.width() / scale, box.height() / scale));
    shown.moveCenter(QRectF(QPointF(), source).center());
    painter.save();
    painter.setOpacity(painter.opacity() * m_opacity);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(box, m_image, shown);
    painter.restore();
}

} // namespace kelza
