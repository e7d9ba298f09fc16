/*
 * Builds the calendar's widgets from made-up events and compares their counts, texts and states
 * with expected values. The helpers at the top make the events and the sized cells, then read
 * labels, cards and badges back out of a widget tree. The tests go from the month grid and its
 * cells, through the status looks and the event card, to the day list and the agenda. Callbacks
 * passed to the widgets are empty except where a tap is being tested. Dates are fixed, so results
 * don't depend on the day of the run.
 */
#include "core/constants/app_theme.h"
#include "features/calendar/presentation/widgets/agenda.h"
#include "features/calendar/presentation/widgets/day_cell.h"
#include "features/calendar/presentation/widgets/day_events.h"
#include "features/calendar/presentation/widgets/event_card.h"
#include "features/calendar/presentation/widgets/event_look.h"
#include "features/calendar/presentation/widgets/month_grid.h"
#include "platform/ui/label.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/status_badge.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;
using namespace kelza::calendar;

namespace {

// The counter is static, so ids keep rising across all tests in the run and no two events share
// one. Time, status and detail keep the defaults of CalEvent; tests that need them set them
// afterwards.
CalEvent eventOn(const QDate &day, bool isMatch, const QString &title = QStringLiteral("Aigles - Lions"))
{
    // Each event is a record of its own.
    static qint64 lastId = 0;
    CalEvent event;
    event.date = day;
    event.isMatch = isMatch;
    event.recordId = ++lastId;
    event.title = title;
    event.subtitle = isMatch ? QStringLiteral("Match amical") : QStringLiteral("Activité");
    event.route = QStringLiteral("/matches/5");
    return event;
}

// Kinds alternate starting with a match, so events(3) is match, activity, match. All are dated 4
// March 2025, even when a test files them under another day.
QList<CalEvent> events(int count)
{
    QList<CalEvent> list;
    for (int index = 0; index < count; ++index)
        list.append(eventOn(QDate(2025, 3, 4), index % 2 == 0));
    return list;
}

// A cell of `height` with room for the chips that height leaves.
std::unique_ptr<DayCell> cell(int eventCount, int height, bool wide = true)
{
    auto made = std::make_unique<DayCell>(4, events(eventCount), false, false, wide, [] {});
    // The height must be set before the counts are read, because the chips a wide cell holds
    // depend on it.
    made->resize(120, height);
    return made;
}

// The texts of the labels under `root`, only those shown when `shownOnly`.
QStringList labelTexts(const QWidget &root, bool shownOnly = false)
{
    QStringList texts;
    for (const ui::Label *label : root.findChildren<ui::Label *>())
        if (!shownOnly || label->isVisibleTo(&root))
            texts.append(label->text());
    return texts;
}

// isVisibleTo tells whether a card would show if the root did, so a card hidden on its own is left
// out even when the root is not on screen yet.
int shownCards(const QWidget &root)
{
    int shown = 0;
    for (const EventCard *card : root.findChildren<EventCard *>())
        shown += card->isVisibleTo(&root) ? 1 : 0;
    return shown;
}

// Hidden badges are included, and the order is that of findChildren, which the card tests compare
// as well.
QStringList badgeLabels(const QWidget &root)
{
    QStringList labels;
    for (const StatusBadge *badge : root.findChildren<StatusBadge *>())
        labels.append(badge->label());
    return labels;
}

// The height under the number with room for `lines` chip lines.
int heightFor(int lines)
{
    // With zero lines the fixed 34 pixels remain, which leaves no room for a chip.
    return 30 + 4 + lines * DayCell::kLineHeight;
}

} // namespace

// Qt Test runs each slot as a test, and a slot ending in _data first fills the table for its
// namesake, which then runs once per row.
class TestCalendarViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareScreens(); }

    void gridRowsFollowTheMonth_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("firstColumnOffset");
        // Rows are the blank days before the 1st, in a week starting on Monday, plus the month's
        // days, divided by seven and rounded up. February 2027 gives 0 + 28, exactly 4 rows; March
        // 2025 gives 5 + 31 = 36, so 6.
        QTest::newRow("February 2027: Monday, 28 days") << QDate(2027, 2, 1) << 4 << 0;
        QTest::newRow("March 2025: Saturday, 31 days") << QDate(2025, 3, 1) << 6 << 5;
        QTest::newRow("September 2025: Monday, 30 days") << QDate(2025, 9, 1) << 5 << 0;
        QTest::newRow("June 2025: Sunday, 30 days") << QDate(2025, 6, 1) << 6 << 6;
    }

    void gridRowsFollowTheMonth()
    {
        QFETCH(QDate, month);
        QFETCH(int, rows);
        QCOMPARE(MonthGrid::rowsOf(month), rows);
        // Only the month's own days get a cell, the selected one and today marked.
        const QHash<QDate, QList<CalEvent>> byDay{{month.addDays(-1), events(2)}, {month.addDays(2), events(3)}};
        MonthGrid grid([](QDate) {});
        // The second date is the selected day, the third is today. Cells start at day 1, so month
        // + 9 is found at index 9 and month + 2 at index 2. The events filed under the day before
        // the month must not add a cell.
        grid.showMonth(month, month.addDays(9), month.addDays(2), byDay, true);
        QCOMPARE(grid.cells().size(), month.daysInMonth());
        QCOMPARE(grid.cells().first()->day(), 1);
        QVERIFY(grid.cells().at(2)->isToday());
        QVERIFY(grid.cells().at(9)->isSelected());
        // The grid has not been given a size, so only the sum is fixed: each of the three events
        // is either a chip or counted as hidden.
        QCOMPARE(grid.cells().at(2)->hiddenCount() + grid.cells().at(2)->chipCount(), 3);
    }

    void gridTapGivesTheDay()
    {
        // Starts as an invalid date, so a tap that never arrives fails the comparison.
        QDate tapped;
        MonthGrid grid([&tapped](QDate day) { tapped = day; });
        grid.showMonth(QDate(2025, 3, 1), QDate(2025, 3, 15), QDate(2025, 3, 15), {}, false);
        grid.resize(700, 330);
        grid.show();
        DayCell *twentieth = grid.cells().at(19);
        QTest::mouseClick(twentieth, Qt::LeftButton);
        QCOMPARE(tapped, QDate(2025, 3, 20));
    }

    void wideCellsOverflow_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("eventCount");
        QTest::addColumn<int>("chips");
        QTest::addColumn<int>("hidden");
        for (int count = 1; count <= 3; ++count)
            QTest::addRow("three lines, %d events", count) << 3 << count << count << 0;
        // When the events outnumber the lines, one line fewer holds chips and the rest are
        // counted: three lines with four events give 2 chips and 2 hidden. An exact fit keeps all
        // its chips.
        QTest::newRow("three lines, four events") << 3 << 4 << 2 << 2;
        QTest::newRow("two lines, two events") << 2 << 2 << 2 << 0;
        QTest::newRow("two lines, three events") << 2 << 3 << 1 << 2;
        QTest::newRow("one line, one event") << 1 << 1 << 1 << 0;
        QTest::newRow("one line, two events") << 1 << 2 << 0 << 2;
        QTest::newRow("no room still counts one line") << 0 << 2 << 0 << 2;
        QTest::newRow("room for five, three at most") << 5 << 5 << 2 << 3;
        QTest::newRow("no events") << 3 << 0 << 0 << 0;
    }

    void wideCellsOverflow()
    {
        QFETCH(int, lines);
        QFETCH(int, eventCount);
        QFETCH(int, chips);
        QFETCH(int, hidden);
        const auto shown = cell(eventCount, heightFor(lines));
        // Capacity stays between one and three: heightFor(0) still counts as 1, and heightFor(5)
        // as 3, so five events there give 2 chips and 3 hidden.
        QCOMPARE(shown->capacity(), qBound(1, lines, 3));
        QCOMPARE(shown->chipCount(), chips);
        QCOMPARE(shown->hiddenCount(), hidden);
        QCOMPARE(shown->dotCount(), 0);
    }

    void narrowCellsShowAtMostFourDots()
    {
        // Dots stop at four and the surplus is not reported: with 12 events the hidden count stays
        // 0, unlike in a wide cell.
        QCOMPARE(cell(12, 40, false)->dotCount(), 4);
        QCOMPARE(cell(3, 40, false)->dotCount(), 3);
        QCOMPARE(cell(12, 40, false)->chipCount(), 0);
        QCOMPARE(cell(12, 40, false)->hiddenCount(), 0);
    }

    void aDayBothSelectedAndToday()
    {
        DayCell both(15, events(1), true, true, true, [] {});
        QVERIFY(both.isToday());
        QVERIFY(both.isSelected());
        both.resize(120, heightFor(3));
        // Painted with the selected frame and today's disc, without complaint.
        QVERIFY(!both.grab().isNull());
    }

    void statusesAreClampedBothWays_data()
    {
        QTest::addColumn<bool>("isMatch");
        QTest::addColumn<qint64>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("color");
        // Values as far out as -1 and 7 must still give a look, the upcoming and the finished one.
        // Matches and activities share the colour for these and differ in the label.
        QTest::newRow("match -1") << true << qint64(-1) << QStringLiteral("À venir") << QColor(0x16, 0xA3, 0x4A);
        QTest::newRow("activity -1") << false << qint64(-1) << QStringLiteral("Activité future")
                                     << QColor(0x16, 0xA3, 0x4A);
        QTest::newRow("match 1") << true << qint64(1) << QStringLiteral("En cours") << QColor(0xF5, 0x9E, 0x0B);
        QTest::newRow("activity 2") << false << qint64(2) << QStringLiteral("Activité annulée")
                                    << QColor(0xE5, 0x3E, 0x4D);
        QTest::newRow("match 7") << true << qint64(7) << QStringLiteral("Terminé") << QColor(0x22, 0xA5, 0x59);
        QTest::newRow("activity 7") << false << qint64(7) << QStringLiteral("Activité terminée")
                                    << QColor(0x22, 0xA5, 0x59);
    }

    void statusesAreClampedBothWays()
    {
        QFETCH(bool, isMatch);
        QFETCH(qint64, status);
        QFETCH(QString, label);
        QFETCH(QColor, color);
        const StatusLook look = statusLook(isMatch, status);
        QCOMPARE(look.label, label);
        // The colour is resolved against a theme, so the expected values hold for the light one.
        QCOMPARE(look.color(AppTheme::lightTheme()), color);
    }

    void eventCardShowsTheEvent()
    {
        CalEvent match = eventOn(QDate(2025, 3, 4), true);
        match.time = QStringLiteral("15:00");
        match.status = 7;
        match.detail = QStringLiteral("catégorie U17");
        EventCard timed(nullptr, match, [] {});
        // The order matters here: kind, status, then the time with its prefix.
        QCOMPARE(badgeLabels(timed),
                 (QStringList{QStringLiteral("Match"), QStringLiteral("Terminé"), QStringLiteral("à 15:00")}));
        QVERIFY(labelTexts(timed).contains(QStringLiteral("catégorie U17")));
        QVERIFY(labelTexts(timed).contains(QStringLiteral("En savoir plus")));

        // No time, no clock badge; an activity without team shows its title's initials.
        CalEvent activity = eventOn(QDate(2025, 3, 4), false, QStringLiteral("Réunion du bureau"));
        EventCard untimed(nullptr, activity, [] {});
        QCOMPARE(badgeLabels(untimed), (QStringList{QStringLiteral("Activité"), QStringLiteral("Activité future")}));
        // The initials come from the first two words, in capitals: "Réunion du" gives RD, and
        // "bureau" adds nothing.
        QCOMPARE(untimed.findChild<AppAvatar *>()->initials(), QStringLiteral("RD"));
        // An empty QString equals any empty text, so this fails if the missing detail leaves a
        // blank label behind.
        QVERIFY(!labelTexts(untimed).contains(QString()));
    }

    void eventCardOpensOnATap()
    {
        int opened = 0;
        EventCard card(nullptr, eventOn(QDate(2025, 3, 4), true), [&opened] { ++opened; });
        card.resize(360, 200);
        card.show();
        QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(300, 20));
        QCOMPARE(opened, 1);
    }

    void dayListsHeadTheirDay()
    {
        DayEvents two(nullptr, [](const CalEvent &) {});
        two.showDay(QDate(2025, 3, 4), events(2));
        two.resize(380, 800);
        two.show();
        QVERIFY(labelTexts(two).contains(QStringLiteral("Mardi 4 mars")));
        QVERIFY(labelTexts(two).contains(QStringLiteral("2 événement(s)")));
        // Retries while events are processed, since the cards may not be visible right after
        // show().
        QTRY_COMPARE(shownCards(two), 2);
        // Looks at shown labels only, as the empty-day text may exist in the tree while hidden.
        QVERIFY(!labelTexts(two, true).contains(QStringLiteral("Rien de prévu ce jour-là.")));

        DayEvents none(nullptr, [](const CalEvent &) {});
        none.showDay(QDate(2025, 3, 4), {});
        none.resize(380, 800);
        none.show();
        QVERIFY(labelTexts(none).contains(QStringLiteral("0 événement(s)")));
        QVERIFY(labelTexts(none, true).contains(QStringLiteral("Rien de prévu ce jour-là.")));
        QCOMPARE(shownCards(none), 0);
    }

    void agendaKeepsTheMonthsDays()
    {
        // The first and last events fall just outside March, which leaves three events on two
        // days.
        const QList<CalEvent> answer = {eventOn(QDate(2025, 2, 28), true), eventOn(QDate(2025, 3, 4), true),
                                        eventOn(QDate(2025, 3, 4), false), eventOn(QDate(2025, 3, 20), false),
                                        eventOn(QDate(2025, 4, 6), true)};
        QCOMPARE(Agenda::eventsOfMonth(answer, QDate(2025, 3, 1)).size(), 3);
        Agenda agenda(nullptr, [](const CalEvent &) {});
        // Receives the whole answer, so the agenda itself has to drop the other months.
        agenda.showMonth(answer, QDate(2025, 3, 1));
        agenda.resize(700, 800);
        agenda.show();
        QTRY_COMPARE(shownCards(agenda), 3);
        QStringList weekdays;
        for (const ui::Label *label : agenda.findChildren<ui::Label *>(QStringLiteral("agendaWeekday")))
            weekdays.append(label->text());
        // One heading per day, not per event: the two events of Tuesday 4 March share theirs, and
        // Thursday 20 March has its own.
        QCOMPARE(weekdays, (QStringList{QStringLiteral("Mardi"), QStringLiteral("Jeudi")}));
        // The second column starts at exactly 900.
        QCOMPARE(Agenda::columnsAt(899), 1);
        QCOMPARE(Agenda::columnsAt(900), 2);
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file.
KELZA_TEST_MAIN(TestCalendarViews)
#include "tst_calendar_views.moc"
