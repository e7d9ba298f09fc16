#include "fixtures.h"

namespace kelza::devserver::fixtures {

namespace {

const QStringList dayNames = {QStringLiteral("Lundi"),   QStringLiteral("Mardi"),    QStringLiteral("Mercredi"),
                              QStringLiteral("Jeudi"),   QStringLiteral("Vendredi"), QStringLiteral("Samedi"),
                              QStringLiteral("Dimanche")};

bool met(const QList<std::pair<qint64, qint64>> &played, qint64 a, qint64 b)
{
    return played.contains({a, b}) || played.contains({b, a});
}

} // namespace

std::optional<QList<int>> weekdaysOf(const QStringList &names)
{
    QList<int> days;
    for (const QString &name : names) {
        const qsizetype index = dayNames.indexOf(name);
        if (index < 0)
            return std::nullopt;
        if (!days.contains(int(index) + 1))
            days.append(int(index) + 1);
    }
    return days;
}

QList<std::pair<qint64, qint64>> roundRobin(const QList<qint64> &teams, const QList<std::pair<qint64, qint64>> &played)
{
    // The circle method: the first team stays, the others turn one place each round; with
    // an odd count a bye (0) takes the missing place.
    QList<qint64> circle = teams;
    if (circle.size() % 2 == 1)
        circle.append(0);
    const qsizetype n = circle.size();
    QList<std::pair<qint64, qint64>> pairings;
    for (qsizetype round = 0; round + 1 < n; ++round) {
        for (qsizetype i = 0; i < n / 2; ++i) {
            qint64 home = circle.at(i);
            qint64 away = circle.at(n - 1 - i);
            // Alternate home and away of the fixed team from one round to the next.
            if (i == 0 && round % 2 == 1)
                std::swap(home, away);
            if (home != 0 && away != 0 && !met(played, home, away))
                pairings.append({home, away});
        }
        circle.insert(1, circle.takeLast());
    }
    return pairings;
}

QList<Fixture> schedule(const QList<std::pair<qint64, qint64>> &pairings, const Constraints &constraints)
{
    QList<Fixture> fixtures;
    if (constraints.weekdays.isEmpty() || constraints.times.isEmpty() || constraints.perDay < 1 ||
        constraints.perWeek < 1 || !constraints.start.isValid())
        return fixtures;
    QDate day = constraints.start;
    QDate weekStart = day.addDays(1 - day.dayOfWeek());
    int thisWeek = 0;
    qsizetype next = 0;
    while (next < pairings.size()) {
        if (day.addDays(1 - day.dayOfWeek()) != weekStart) {
            weekStart = day.addDays(1 - day.dayOfWeek());
            thisWeek = 0;
        }
        if (constraints.weekdays.contains(day.dayOfWeek())) {
            for (int slot = 0; slot < constraints.perDay && thisWeek < constraints.perWeek && next < pairings.size();
                 ++slot, ++thisWeek, ++next) {
                const auto &[home, away] = pairings.at(next);
                fixtures.append({home, away, day, constraints.times.at(slot % constraints.times.size())});
            }
        }
        day = day.addDays(1);
    }
    return fixtures;
}

} // namespace kelza::devserver::fixtures
