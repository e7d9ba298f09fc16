#pragma once

#include "features/competitions/data/models/competition_overview.h"

#include <QWidget>

#include <functional>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

// The "Participants" tab of the competition page: "Liste des utilisateurs" (with "Ajouter un
// participant" for the organiser), one tile per official or other linked user in the server's
// order, surname first, with "Retirer" for the organiser, and the count line.
class CompetitionParticipantsTab : public QWidget
{
    Q_OBJECT

public:
    // Set for the organiser only.
    struct Actions
    {
        std::function<void()> add;
        std::function<void(const CompetitionParticipant &participant)> remove;
    };

    CompetitionParticipantsTab(media::NetworkImageLoader *loader, const CompetitionOverview &overview, Actions actions,
                               QWidget *parent = nullptr);

    // The tile's lines: "nom prenoms" trimmed; the post and "34 ans", those present joined by
    // " · ".
    static QString displayName(const CompetitionParticipant &participant);
    static QString subtitle(const CompetitionParticipant &participant);
};

} // namespace kelza
