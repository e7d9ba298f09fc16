/*
 * Turns a match's events into the choices offered for a photo, walking the list backwards so that
 * the last recorded leads.
 */
#include "features/media/presentation/photo_event_choices.h"

namespace kelza {

QList<PhotoEventChoice> photoEventChoices(const QList<GameEvent> &events)
{
    QList<PhotoEventChoice> choices;
    for (auto event = events.crbegin(); event != events.crend(); ++event) {
        if (event->idEquipe == 0)
            continue;
        // Without a player the text simply ends in " de ".
        const QString player = event->player ? event->player->fullName() : QString();
        choices.append(
            {event->id, event->temps + QStringLiteral("' : ") + event->jeu + QStringLiteral(" de ") + player});
    }
    return choices;
}

} // namespace kelza
