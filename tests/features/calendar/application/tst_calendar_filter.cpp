/*
 * Checks how a calendar filter turns into the request sent for it. CalendarFilter holds what was
 * chosen, including ids that the current scope does not use; CalendarRequest::of() widens the
 * month to whole weeks and passes on only the id that belongs to the scope. The tests build
 * filters with initial(), copyWith() or filterOf() and compare the resulting dates and ids. The
 * daylight saving cases change the process's TZ variable, so TimeZoneSwitch has to put it back
 * before the next case runs.
 */
#include "features/calendar/application/calendar_filter.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"

#include <QTest>

#include <ctime>

using namespace kelza;

// Lets the enum be a column of a data table. The macro has to stand outside every namespace, hence
// the full name.
Q_DECLARE_METATYPE(kelza::CalendarScope)

namespace {

// Assigns the ids directly, so a case can hold an id that its scope ignores, or none at all,
// without relying on copyWith().
CalendarFilter filterOf(CalendarScope scope, std::optional<qint64> teamId, std::optional<qint64> competitionId)
{
    CalendarFilter filter = CalendarFilter::initial(QDate(2025, 3, 15));
    filter.scope = scope;
    filter.teamId = teamId;
    filter.competitionId = competitionId;
    return filter;
}

// Sets the process's time zone for as long as it lives.
class TimeZoneSwitch
{
public:
    explicit TimeZoneSwitch(const QByteArray &zone)
        : m_previous(qgetenv("TZ"))
        , m_hadPrevious(qEnvironmentVariableIsSet("TZ"))
    {
        // The old value is already saved by the initialiser list; tzset() then makes the C library
        // take up the new one.
        qputenv("TZ", zone);
        tzset();
    }
    // Runs as well when a failed QCOMPARE leaves the test early, so one case's zone does not reach
    // the next.
    ~TimeZoneSwitch()
    {
        if (m_hadPrevious)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_previous;
    // qgetenv() gives an empty array for an unset TZ and for an empty one; this flag tells them
    // apart when restoring.
    bool m_hadPrevious;
};

} // namespace

class TestCalendarFilter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theInitialFilterIsTheCurrentMonth()
    {
        const CalendarFilter filter = CalendarFilter::initial(QDate(2025, 3, 15));
        // Any day stands for its month: 15 March is stored as 1 March.
        QCOMPARE(filter.month, QDate(2025, 3, 1));
        QVERIFY(filter.scope == CalendarScope::global);
        QVERIFY(!filter.teamId);
        QVERIFY(!filter.competitionId);
        QCOMPARE(filter.search, QString());
    }

    void rangesCoverWholeWeeks_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        // 1 March 2025 is a Saturday, so the range goes back to Monday 24 February; 31 March is a
        // Monday, so it runs on to Sunday 6 April: 42 days, six rows.
        QTest::newRow("begins on a Saturday, ends on a Monday")
            << QDate(2025, 3, 1) << QDate(2025, 2, 24) << QDate(2025, 4, 6);
        // Starts on a Monday and has 28 days, so no day is added on either side.
        QTest::newRow("four-row February") << QDate(2027, 2, 1) << QDate(2027, 2, 1) << QDate(2027, 2, 28);
        QTest::newRow("across the year end") << QDate(2024, 12, 1) << QDate(2024, 11, 25) << QDate(2025, 1, 5);
        QTest::newRow("begins on a Monday, 30 days") << QDate(2025, 9, 1) << QDate(2025, 9, 1) << QDate(2025, 10, 5);
        // 1 November 2026 is the last day of its week, so six days of October come before it.
        QTest::newRow("begins on a Sunday") << QDate(2026, 11, 1) << QDate(2026, 10, 26) << QDate(2026, 12, 6);
        QTest::newRow("leap February") << QDate(2028, 2, 1) << QDate(2028, 1, 31) << QDate(2028, 3, 5);
    }

    void rangesCoverWholeWeeks()
    {
        QFETCH(QDate, month);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        CalendarFilter filter = CalendarFilter::initial(month);
        const CalendarRequest request = CalendarRequest::of(filter);
        QCOMPARE(request.from, from);
        QCOMPARE(request.to, to);
        // Holds whatever the row says: Qt counts Monday as 1 and Sunday as 7.
        QCOMPARE(request.from.dayOfWeek(), 1);
        QCOMPARE(request.to.dayOfWeek(), 7);
    }

    // Clocks change inside these months (last Sunday of March and of October in Europe,
    // second Sunday of March in America): the days do not move.
    void aDaylightSavingChangeMovesNoDay_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("month");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        // 30 March 2025 has only 23 hours in Paris and 26 October has 25; a range counted in hours
        // instead of days could end on the wrong date.
        QTest::newRow("Paris, spring") << QByteArray("Europe/Paris") << QDate(2025, 3, 1) << QDate(2025, 2, 24)
                                       << QDate(2025, 4, 6);
        QTest::newRow("Paris, autumn") << QByteArray("Europe/Paris") << QDate(2025, 10, 1) << QDate(2025, 9, 29)
                                       << QDate(2025, 11, 2);
        QTest::newRow("New York, spring")
            << QByteArray("America/New_York") << QDate(2025, 3, 1) << QDate(2025, 2, 24) << QDate(2025, 4, 6);
    }

    void aDaylightSavingChangeMovesNoDay()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, month);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        // Has to exist before the request is computed, and to live until the comparisons are done.
        const TimeZoneSwitch timeZone(zone);
        const CalendarRequest request = CalendarRequest::of(CalendarFilter::initial(month));
        QCOMPARE(request.from, from);
        QCOMPARE(request.to, to);
    }

    void onlyTheScopesIdIsSent_data()
    {
        QTest::addColumn<CalendarScope>("scope");
        QTest::addColumn<std::optional<qint64>>("teamId");
        QTest::addColumn<std::optional<qint64>>("competitionId");
        QTest::addColumn<std::optional<qint64>>("sentTeam");
        QTest::addColumn<std::optional<qint64>>("sentCompetition");
        const std::optional<qint64> none;
        const std::optional<qint64> team(12);
        const std::optional<qint64> competition(3);
        // Both ids stay in the filter, but the global scope sends neither.
        QTest::newRow("global with both ids") << CalendarScope::global << team << competition << none << none;
        // The competition held does not stand in for the missing team: nothing is sent.
        QTest::newRow("team without a team") << CalendarScope::team << none << competition << none << none;
        QTest::newRow("team") << CalendarScope::team << team << competition << team << none;
        QTest::newRow("competition without one") << CalendarScope::competition << team << none << none << none;
        QTest::newRow("competition") << CalendarScope::competition << team << competition << none << competition;
    }

    void onlyTheScopesIdIsSent()
    {
        QFETCH(CalendarScope, scope);
        QFETCH(std::optional<qint64>, teamId);
        QFETCH(std::optional<qint64>, competitionId);
        QFETCH(std::optional<qint64>, sentTeam);
        QFETCH(std::optional<qint64>, sentCompetition);
        const CalendarRequest request = CalendarRequest::of(filterOf(scope, teamId, competitionId));
        // Two empty optionals are equal, so "none" in the table means that no id may be sent.
        QVERIFY(request.teamId == sentTeam);
        QVERIFY(request.competitionId == sentCompetition);
    }

    void copyWithKeepsWhatItIsNotGiven()
    {
        // Fields not named in the braces keep their value, so the second call leaves the scope and
        // team set by the first.
        const CalendarFilter chosen = CalendarFilter::initial(QDate(2025, 3, 15))
                                          .copyWith({.scope = CalendarScope::team, .teamId = 12})
                                          .copyWith({.competitionId = 3, .search = QStringLiteral("Lions")});
        // Back to the global scope and on to the team scope: the team chosen is kept.
        const CalendarFilter back =
            chosen.copyWith({.scope = CalendarScope::global}).copyWith({.scope = CalendarScope::team});
        QVERIFY(back.teamId == 12);
        QVERIFY(back.competitionId == 3);
        QCOMPARE(back.search, QStringLiteral("Lions"));
        QCOMPARE(back.month, QDate(2025, 3, 1));
        // The kept team is sent again as soon as the scope is back on teams.
        QVERIFY(CalendarRequest::of(back).teamId == 12);
        // An id is replaced, never cleared; the search may become "".
        const CalendarFilter replaced = back.copyWith({.teamId = 14, .search = QString(), .month = QDate(2025, 4, 1)});
        QVERIFY(replaced.teamId == 14);
        // An empty text counts as given, so it replaces "Lions". QCOMPARE treats a null QString
        // and "" as equal.
        QCOMPARE(replaced.search, QString());
        QCOMPARE(replaced.month, QDate(2025, 4, 1));
        QVERIFY(replaced.scope == CalendarScope::team);
    }
};

KELZA_TEST_GUILESS_MAIN(TestCalendarFilter)
#include "tst_calendar_filter.moc"
