#pragma once

#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

class QHBoxLayout;

namespace kelza {

namespace media {
class NetworkImageLoader;
}

// The read-only "Manager" line of a form: the caption, then an avatar and the name of the
// signed-in user (the avatar given "?" when the name is empty), built again only when the user
// shown changes.
class ManagerLine : public QWidget
{
    Q_OBJECT

public:
    explicit ManagerLine(media::NetworkImageLoader *loader, QWidget *parent = nullptr);

    void showUser(const std::optional<QString> &avatar, const QString &name);

private:
    media::NetworkImageLoader *m_loader;
    QHBoxLayout *m_row;
    std::optional<std::pair<std::optional<QString>, QString>> m_shown;
};

} // namespace kelza
