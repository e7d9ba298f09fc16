#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <optional>

namespace kelza {

class AppAvatar;

namespace media {
class NetworkImageLoader;
}

// The picture of the plan being edited, 200 pixels square with rounded corners: the picked
// picture once there is one, else the plan's own picture with the initials of the name typed
// so far, or of "Plan" while that is empty.
class PlanImagePreview : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSide = 200; // kit: allow the size of a plan's picture being chosen

    PlanImagePreview(media::NetworkImageLoader *loader, QWidget *parent = nullptr);

    // The plan's stored picture and the name typed; shown while no picture is picked.
    void showStored(const std::optional<QString> &url, const QString &typedName);
    // The picked picture, from now on.
    void showPicked(const QString &filePath);

    bool showsPicked() const { return !m_picked.isNull(); }
    // The initials shown without a picked picture.
    QString initials() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    media::NetworkImageLoader *m_loader;
    AppAvatar *m_avatar = nullptr;
    std::optional<QString> m_storedUrl;
    QString m_name;
    QPixmap m_picked;
};

} // namespace kelza
