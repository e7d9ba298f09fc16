#pragma once

#include "shared/models/player_user.h"
#include "shared/widgets/social_links.h"
#include "shared/widgets/surface_card.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

// What a person card shows beyond the user record.
struct PersonCardData
{
    QString name;
    std::optional<QString> avatar;
    std::optional<QString> poste;
    std::optional<QString> categorie;
    std::optional<int> age;
    std::optional<QString> genre;
    PlayerUser user;
    std::optional<qint64> goals;
    std::optional<qint64> assists;
    std::optional<qint64> cards;
    // Buttons under the texts; the card takes ownership.
    QList<QWidget *> actions;
    std::function<void()> onTap;
    std::optional<QString> badge;
    // Where the avatar's picture comes from (none: the initials only).
    media::NetworkImageLoader *imageLoader = nullptr;
};

// A member's card: the avatar (with an optional badge on it), the name, the post and
// category line, the age and gender line, the social profiles, the actions and, when any
// is given, the goals, assists and cards counters.
class PersonCard : public SurfaceCard
{
    Q_OBJECT

public:
    explicit PersonCard(PersonCardData data, UrlOpener opener = {}, QWidget *parent = nullptr);

    // The given texts joined by "  |  ".
    static QString joinedLine(const QStringList &parts);
};

} // namespace kelza
