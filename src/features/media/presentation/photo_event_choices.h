#pragma once

#include "features/matches/data/models/match_game.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace kelza {

// An event a photo may be tied to, as the upload page offers it.
struct PhotoEventChoice
{
    qint64 eventId = 0;
    // "67:00' : Buts Marqués de Moussa Bamba": the time, the type and the player's full
    // name (empty without a player).
    QString text;

    bool operator==(const PhotoEventChoice &) const = default;
};

// The match's team events (`idEquipe` not 0), cancelled ones included, the last recorded
// first; the events of the whole match (start, end) are left out.
QList<PhotoEventChoice> photoEventChoices(const QList<GameEvent> &events);

} // namespace kelza
