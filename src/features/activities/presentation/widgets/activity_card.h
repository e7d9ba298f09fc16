#pragma once

#include "features/activities/data/models/activity.h"
#include "shared/widgets/surface_card.h"

#include <functional>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

// The card of an activity in the lists: a date badge in the status colour, the title (two
// lines at most), the place when there is one and the date line; the team's logo at the right
// when the activity has a team; under it the status badge and the organiser; then `actions`
// when given. The whole card runs `onTap`. Texts from the server are plain text.
class ActivityCard : public SurfaceCard
{
    Q_OBJECT

public:
    ActivityCard(media::NetworkImageLoader *loader, const Activity &activity, std::function<void()> onTap,
                 QWidget *actions = nullptr, QWidget *parent = nullptr);

private:
    static QWidget *content(media::NetworkImageLoader *loader, const Activity &activity, QWidget *actions);
};

} // namespace kelza
