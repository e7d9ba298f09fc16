#pragma once

#include <QWidget>

#include <optional>

namespace kelza {

class NetworkPicture;

namespace media {
class NetworkImageLoader;
}

struct CornerRadii
{
    qreal topLeft = 20;
    qreal topRight = 20;
    qreal bottomRight = 20;
    qreal bottomLeft = 20;
};

// A band of the full available width and `height` showing a cover picture, or the brand
// gradient with a football while it loads, when there is none and when it fails. With
// an `overlay`, a shade darkens the band towards the bottom and the overlay sits on it,
// 16 from the sides and 14 from the bottom. The cover takes ownership of the overlay.
class AppCover : public QWidget
{
    Q_OBJECT

public:
    // `loader`: where the picture comes from (none: the gradient only).
    AppCover(media::NetworkImageLoader *loader, const std::optional<QString> &url, int height,
             QWidget *overlay = nullptr, std::optional<CornerRadii> borderRadius = std::nullopt,
             QWidget *parent = nullptr);

    bool isLoadingPicture() const;
    bool showsPicture() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeOverlay();

    QWidget *m_overlay;
    CornerRadii m_radii;
    NetworkPicture *m_picture;
};

} // namespace kelza
