#include "client_session.h"
#include "shown_screen.h"

#include "demo_calendar.h"
#include "features/calendar/presentation/calendar_screen.h"
#include "features/calendar/presentation/widgets/day_cell.h"
#include "features/calendar/presentation/widgets/day_events.h"
#include "features/calendar/presentation/widgets/month_grid.h"
#include "features/teams/application/teams_providers.h"
#include "platform/routing/navigation.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/record_list.h"
#include "platform/ui/segmented_choice.h"
#include "support/test_main.h"

#include <QComboBox>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

const QString kHomeMatch = QStringLiteral("ES Plateau Seniors - RC Yopougon Seniors");
const QString kOtherMatch = QStringLiteral("AS Marcory Seniors - US Treichville Seniors");
const QString kTeamActivity = QStringLiteral("Séance vidéo");
const QString kClubActivity = QStringLiteral("Assemblée générale du club");

// The titles of the events of the selected day's panel (its cards are built as they come
// into view).
QStringList dayTitles(CalendarScreen *screen)
{
    QStringList titles;
    if (QWidget *panel = screen->findChild<QWidget *>(QStringLiteral("dayPanel")))
        if (const auto *day = panel->findChild<calendar::DayEvents *>())
            for (const calendar::CalEvent &event : day->list()->shownRecords())
                titles.append(event.title);
    return titles;
}

calendar::DayCell *cellOf(CalendarScreen *screen, int day)
{
    const auto *grid = screen->findChild<calendar::MonthGrid *>();
    return grid ? grid->cells().value(day - 1) : nullptr;
}

} // namespace

class TestCalendarMonth : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // The current month shows the demo's busy day; the team scope keeps that team's events.
    void currentMonthShowsTheDayAndTheTeamNarrowsIt()
    {
        ClientSession session({teamsSyncResource});
        QVERIFY(session.signIn(managerEmail, managerPassword));
        QWidget &root = session.showRoot();
        Navigation(session.container()).go(QStringLiteral("/calendar"));
        CalendarScreen *screen = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((screen = shown<CalendarScreen>(&root)) != nullptr, networkTimeout);
        const int busy = devserver::demo_calendar::busyDay;
        QTRY_VERIFY_WITH_TIMEOUT(cellOf(screen, busy) && cellOf(screen, busy)->hiddenCount() > 0, networkTimeout);

        QTest::mouseClick(cellOf(screen, busy), Qt::LeftButton);
        QTRY_COMPARE(screen->selectedDay().day(), busy);
        QTRY_VERIFY_WITH_TIMEOUT(dayTitles(screen).contains(kHomeMatch), networkTimeout);
        for (const QString &title : {kOtherMatch, kTeamActivity, kClubActivity})
            QVERIFY2(dayTitles(screen).contains(title), qPrintable(title));

        const auto seniors = session.server().store().findFirst(QStringLiteral("teams"), [](const QJsonObject &team) {
            return team.value(QStringLiteral("nom")).toString() == QLatin1String("ES Plateau Seniors");
        });
        QVERIFY(seniors);
        screen->findChild<ui::SegmentedChoice *>(QStringLiteral("scopeChoice"))->setSelectedIndex(1);
        auto *teams = screen->findChild<ui::DropDown *>(QStringLiteral("teamChooser"));
        const qint64 seniorsId = seniors->value(QStringLiteral("id")).toInteger();
        // The teams come with the sync, page after page.
        QTRY_VERIFY_WITH_TIMEOUT(teams->comboBox()->findData(seniorsId) >= 0, networkTimeout);
        teams->setCurrentValue(seniorsId);
        QTRY_VERIFY_WITH_TIMEOUT(!dayTitles(screen).contains(kOtherMatch), networkTimeout);
        QTRY_VERIFY(!dayTitles(screen).contains(kClubActivity));
        QVERIFY(dayTitles(screen).contains(kHomeMatch));
        QVERIFY(dayTitles(screen).contains(kTeamActivity));
        QCOMPARE(screen->selectedDay().day(), busy);
    }
};

KELZA_TEST_MAIN(TestCalendarMonth)
#include "tst_calendar_month.moc"
