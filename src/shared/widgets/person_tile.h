#pragma once

#include "platform/ui/color_role.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace kelza {

// The line under a player's name: the post, then the age followed by " ans", the present
// ones joined by " | "; none when neither is present.
std::optional<QString> postAndAgeLine(const std::optional<QString> &poste, const std::optional<qint64> &age);

namespace media {
class NetworkImageLoader;
}

// A person on one row of a bordered rounded box: the round avatar (the initials of `name`
// without a picture), the name on one line cut with an ellipsis, the subtitle under it in
// small text when there is one, and `trailing` at the right end. The box has `background`,
// the theme's surface without one. Takes ownership of `trailing`.
class PersonTile : public QWidget
{
    Q_OBJECT

public:
    PersonTile(media::NetworkImageLoader *loader, const QString &name, const std::optional<QString> &avatar,
               const std::optional<QString> &subtitle = std::nullopt, QWidget *trailing = nullptr,
               ui::ColorRole background = {}, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ui::ColorRole m_background;
};

} // namespace kelza
