#include "features/competitions/presentation/detail/competition_match_days.h"

#include "features/matches/data/match_date_text.h"

#include <QSet>
#include <QStringView>

#include <algorithm>

namespace kelza::competition_match_days {

namespace {

// The date part of the match's date_debut, read in place.
QStringView datePartOf(const MatchGame &match)
{
    if (!match.dateDebut)
        return {};
    // Up to the first "T"; all of it without one.
    const QStringView text(*match.dateDebut);
    const qsizetype end = text.indexOf(u'T');
    return end < 0 ? text : text.left(end);
}

} // namespace

QString datePart(const MatchGame &match)
{
    return datePartOf(match).toString();
}

QList<std::pair<QString, QString>> dayEntries(const QList<MatchGame> &matches)
{
    // The texts are read where the matches hold them; only the distinct days are copied.
    QSet<QStringView> distinct;
    for (const MatchGame &match : matches) {
        const QStringView day = datePartOf(match);
        if (!day.isEmpty())
            distinct.insert(day);
    }
    QList<QStringView> days(distinct.cbegin(), distinct.cend());
    std::sort(days.begin(), days.end());
    QList<std::pair<QString, QString>> entries;
    entries.reserve(days.size());
    for (qsizetype index = 0; index < days.size(); ++index) {
        const QString day = days.at(index).toString();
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
    return (!day || datePartOf(match) == *day) && (!status || match.statut == *status);
}

} // namespace kelza::competition_match_days
