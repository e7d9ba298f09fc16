#pragma once

#include "features/teams/data/models/team.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

// The bottom sheet "Inscrire une équipe": one row per team the viewer may register, its
// logo and its name; pressing a row closes the sheet with that team.
class TeamRegistrationSheet : public QWidget
{
    Q_OBJECT

public:
    TeamRegistrationSheet(media::NetworkImageLoader *loader, const QList<Team> &candidates, QWidget *parent = nullptr);

    // Opens the sheet over the window of `context`; `onChosen` gets the chosen team's id,
    // and is not called when the sheet is dismissed.
    static void choose(QWidget *context, media::NetworkImageLoader *loader, const QList<Team> &candidates,
                       std::function<void(qint64 teamId)> onChosen);

Q_SIGNALS:
    void chosen(qint64 teamId);
};

} // namespace kelza
