#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The fixture generation of a competition: a plain round robin, every team meeting every
// other once, set on the allowed days and kick-off times.
namespace kelza::devserver::fixtures {

// The organiser's constraints.
struct Constraints
{
    // Days of the week allowed, 1 (Monday) to 7.
    QList<int> weekdays;
    // Kick-off times of one day, in order ("HH:MM").
    QStringList times;
    int perWeek = 0;
    int perDay = 0;
    QDate start;
};

struct Fixture
{
    qint64 home = 0;
    qint64 away = 0;
    QDate date;
    QString time;
};

// The last day a fixture may be set on: the calendars read dates up to the end of 2100.
inline QDate lastFixtureDay()
{
    return QDate(2100, 12, 31);
}

// The French day names ("Lundi" … "Dimanche") as weekdays; none when one is unknown.
std::optional<QList<int>> weekdaysOf(const QStringList &names);

// The pairings of the circle method, round after round; a pair already in `played`
// (either way round) is left out.
QList<std::pair<qint64, qint64>> roundRobin(const QList<qint64> &teams,
                                            const QList<std::pair<qint64, qint64>> &played = {});

// The pairings in order on the allowed days from `start`: at most perDay a day, taking
// the times in turn, and perWeek a calendar week (Monday to Sunday).
QList<Fixture> schedule(const QList<std::pair<qint64, qint64>> &pairings, const Constraints &constraints);

} // namespace kelza::devserver::fixtures
