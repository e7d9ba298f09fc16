#pragma once

#include "features/competitions/data/models/competition.h"
#include "shared/widgets/surface_card.h"

#include <QString>

#include <functional>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

// The card of a competition in the competitions list: its cover with the name, the season
// and the status over it, the category and gender badges, the description, the start
// date, time and venue, the progress of its matches and the organiser, with "Voir les
// détails". The whole card runs `onTap`. Texts that come from the server are plain text.
class CompetitionCard : public SurfaceCard
{
    Q_OBJECT

public:
    CompetitionCard(media::NetworkImageLoader *loader, const Competition &competition, std::function<void()> onTap,
                    QWidget *parent = nullptr);

    // "Début : " and the short date without the weekday, "—" without one.
    static QString dateText(const Competition &competition);
    // "Heure : " and the "HH:MM" of the start time, "—" without one.
    static QString timeText(const Competition &competition);
    // "Lieu : " and the first venue's name, "—" without venues.
    static QString placeText(const Competition &competition);
    // The progress in percent, rounded half away from zero, followed by "%".
    static QString percentText(const Competition &competition);
    // The progress held within 0..1.
    static double shownProgress(const Competition &competition);

private:
    static QWidget *content(media::NetworkImageLoader *loader, const Competition &competition,
                            const std::function<void()> &onTap);
};

} // namespace kelza
