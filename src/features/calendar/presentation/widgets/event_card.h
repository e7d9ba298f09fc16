#pragma once

#include "features/calendar/presentation/calendar_events.h"
#include "shared/widgets/surface_card.h"

#include <functional>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

namespace calendar {

// One event as a card: a stripe of its kind's colour along the left edge, its logo and
// title, the badges of its kind, status and time, its subtitle and detail, and "En savoir
// plus". A tap anywhere runs `onOpen`.
class EventCard : public SurfaceCard
{
    Q_OBJECT

public:
    EventCard(media::NetworkImageLoader *loader, const CalEvent &event, std::function<void()> onOpen,
              QWidget *parent = nullptr);
};

} // namespace calendar
} // namespace kelza
