#pragma once

#include <QCoro/QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QUrl>

#include <chrono>
#include <optional>

class QPainter;
class QPainterPath;
class QVariantAnimation;

namespace kelza {

namespace media {
class NetworkImageLoader;
}

// The picture of an avatar or a cover: the stored media path or full address is turned
// into an address (mediaUrl) and loaded through `loader` (none: nothing loads), decoded no
// larger than needed to cover `place` (the largest size it is painted at, in logical
// pixels) on the sharpest screen. A picture already in memory shows at once; one that
// arrives later fades in over `fadeIn`.
class NetworkPicture : public QObject
{
    Q_OBJECT

public:
    NetworkPicture(media::NetworkImageLoader *loader, const std::optional<QString> &url, QSize place,
                   std::chrono::milliseconds fadeIn, QObject *parent);

    // Whether there is an address to load from.
    bool hasAddress() const { return m_address.isValid(); }
    bool isLoading() const { return m_loading; }
    // Whether a picture has arrived (it may still be fading in).
    bool hasPicture() const { return !m_image.isNull(); }

    // Paints the picture scaled to cover `box` (centred, cut to it), at its fade-in opacity.
    void paintCover(QPainter &painter, const QRectF &box) const;

Q_SIGNALS:
    void changed();

private:
    static QCoro::Task<> load(QPointer<NetworkPicture> self, media::NetworkImageLoader *loader, QUrl address,
                              QSize box);
    void show(const QImage &image);

    QUrl m_address;
    QImage m_image;
    qreal m_opacity = 1.0;
    bool m_loading = false;
    QVariantAnimation *m_fade;
};

} // namespace kelza
