#include "features/competitions/presentation/detail/competition_match_days.h"

#include "features/matches/data/match_date_text.h"

#include <QSet>
#include <QStringList>

namespace kelza::competition_match_days {

QString datePart(const MatchGame &match)
{
    if (!match.dateDebut)
        return {};
    // Up to the first "T"; all of it without one.
    return match.dateDebut->left(match.dateDebut->indexOf(QLatin1Char('T')));
}

QList<std::pair<QString, QString>> dayEntries(const QList<MatchGame> &matches)
{
    QSet<QString> distinct;
    for (const MatchGame &match : matches) {
        const QString day = datePart(match);
        if (!day.isEmpty())
            distinct.insert(day);
    }
    QStringList days(distinct.cbegin(), distinct.cend());
    days.sort();
    QList<std::pair<QString, QString>> entries;
    for (qsizetype index = 0; index < days.size(); ++index) {
        const QString &day = days.at(index);
        entries.append({day,
                        QStringLiteral("JOURNEE %1 (%2)")
                            .arg(QString::number(index + 1), match_widgets::formatDateFr(day, false))});
    }
    return entries;
}

QList<std::pair<qint64, QString>> statusEntries()
{
    return {{0, QStringLiteral("Matchs futures")},
            {1, QStringLiteral("Matchs en cours")},
            {2, QStringLiteral("Matchs annulés")},
            {3, QStringLiteral("Matchs terminés")}};
}

bool passes(const MatchGame &match, const std::optional<QString> &day, const std::optional<qint64> &status)
{
    return (!day || datePart(match) == *day) && (!status || match.statut == *status);
}

} // namespace kelza::competition_match_days
