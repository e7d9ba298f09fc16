/*
 * Keeps the event names in function-local statics, built at the first call and then shared by
 * reference. The two lists are ordered for display, while the set serves lookups: clockOf searches
 * it for the name of the last match-level event.
 */
#include "features/matches/presentation/live/live_event_types.h"

namespace kelza::live_console {

const QStringList &teamEvents()
{
    static const QStringList events = {
        QStringLiteral("Buts Marqués"),    QStringLiteral("Passes Décisives"), QStringLiteral("Tirs Cadrés"),
        QStringLiteral("Tirs non Cadrés"), QStringLiteral("Tirs au But"),      QStringLiteral("Coups Francs"),
        QStringLiteral("Corners"),         QStringLiteral("Cartons Jaunes"),   QStringLiteral("Cartons Rouges"),
    };
    return events;
}

const QStringList &gameStatistics()
{
    static const QStringList statistics = {
        QStringLiteral("Fautes Comises"),
        QStringLiteral("Passes Réussies"),
        QStringLiteral("Passes Longues Réussies"),
        QStringLiteral("Passes Courtes Réussies"),
        QStringLiteral("Centres Réussis"),
        QStringLiteral("Centres Ratés"),
        QStringLiteral("Interceptions"),
        QStringLiteral("Tacles Réussis"),
        QStringLiteral("Tacles Ratés"),
        QStringLiteral("Duel Gagné"),
        QStringLiteral("Duel Perdu"),
    };
    return statistics;
}

const QSet<QString> &runningEvents()
{
    // The lookup is exact, so both spellings, with and without the accent, are needed: an event
    // under a spelling left out would read as a stopped clock.
    static const QSet<QString> events = {QStringLiteral("Debut de match"), QStringLiteral("Début de match"),
                                         QStringLiteral("Reprise de match")};
    return events;
}

} // namespace kelza::live_console
