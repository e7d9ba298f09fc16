#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QHBoxLayout;

namespace kelza {

namespace media {
class NetworkImageLoader;
}

// The read-only "Manager" line of a form: the caption, then an avatar and the name of the
// signed-in user (the avatar given "?" when the name is empty).
class ManagerLine : public QWidget
{
    Q_OBJECT

public:
    explicit ManagerLine(media::NetworkImageLoader *loader, QWidget *parent = nullptr);

    void showUser(const std::optional<QString> &avatar, const QString &name);

private:
    media::NetworkImageLoader *m_loader;
    QHBoxLayout *m_row;
};

} // namespace kelza
