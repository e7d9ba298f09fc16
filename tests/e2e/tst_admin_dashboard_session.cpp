// The administrator opens the dashboard from the sidebar against the local platform server.

#include "client_session.h"

#include "features/admin/application/admin_dashboard_charts.h"
#include "features/admin/data/models/admin_models.h"
#include "features/admin/presentation/dashboard/admin_dashboard_screen.h"
#include "features/admin/presentation/dashboard/dashboard_body.h"
#include "features/home/presentation/app_shell.h"
#include "features/home/presentation/widgets/sidebar.h"
#include "features/home/presentation/widgets/sidebar_tile.h"
#include "platform/routing/navigation.h"
#include "platform/ui/async_view.h"
#include "platform/ui/pressable_row.h"
#include "platform/ui/refresh_action.h"
#include "shared/widgets/scaled_down_label.h"
#include "shared/widgets/stat_tile.h"
#include "support/test_main.h"
#include "support/widget_queries.h"

#include <QAbstractButton>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPieSeries>
#include <QTest>
#include <QToolTip>

#include <boost/json/parse.hpp>

#include <algorithm>

using namespace kelza;
using namespace kelza::e2e;

namespace {

// Written exactly as the request log spells an entry, because count() matches whole strings.
const QString kDashboardRequest = QStringLiteral("GET /admin/dashboard");

// The value of the tile labelled `label`, or "".
QString kpiValue(const QWidget &body, const QString &label)
{
    // The label has to match in full, and the first tile that carries it wins. With no such tile
    // the empty result fails the comparison with a number, so the callers need no null check.
    for (const StatTile *tile : body.findChildren<StatTile *>())
        for (const QLabel *text : tile->findChildren<QLabel *>())
            if (text->text() == label)
                return tile->valueLabel()->text();
    return {};
}

// The same walk as kpiValue, but it hands back the tile itself so that it can be clicked, or null
// when no tile carries the label.
StatTile *kpiTile(const QWidget &body, const QString &label)
{
    for (StatTile *tile : body.findChildren<StatTile *>())
        for (const QLabel *text : tile->findChildren<QLabel *>())
            if (text->text() == label)
                return tile;
    return nullptr;
}

// Searches from the root window at each call and skips hidden instances, because a screen can stay
// alive beneath another page. Null means that no dashboard is on view at the moment.
AdminDashboardScreen *shownDashboard(ClientSession &session)
{
    for (AdminDashboardScreen *screen : session.showRoot().findChildren<AdminDashboardScreen *>())
        if (screen->isVisible())
            return screen;
    return nullptr;
}

} // namespace

// One long test in a single session: each step starts from the page, the pointers and the server
// state left by the step before, so the steps cannot be reordered freely.
class TestAdminDashboardSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void theAdministratorsDashboard()
    {
        ClientSession session;
        QVERIFY(session.signIn());
        session.showRoot().resize(1300, 900);
        AppShell *shell = session.shownShell();
        QVERIFY(shell);
        SidebarTile *entry = nullptr;
        // The entry is recognised by its route, so its wording can change without touching this
        // test.
        for (SidebarTile *tile : shell->sidebar()->tiles())
            if (tile->item().path == QStringLiteral("/admin"))
                entry = tile;
        QVERIFY(entry);
        entry->click();
        // The body is null until there is something to show, so both the screen and its body are
        // awaited before either pointer is kept.
        QTRY_VERIFY_WITH_TIMEOUT(shownDashboard(session) && shownDashboard(session)->body(), networkTimeout);
        AdminDashboardScreen *screen = shownDashboard(session);
        DashboardBody *body = screen->body();

        // The tiles show the server's counts.
        const QJsonObject answer = session.serverGet(QStringLiteral("/admin/dashboard"));
        const QJsonObject counts = answer.value(u"counts"_qs).toObject();
        // QString::number writes plain digits, so a count of 1200 has to read "1200" on the tile,
        // without a separator.
        QCOMPARE(kpiValue(*body, u"Équipes"_qs), QString::number(counts.value(u"teams"_qs).toInteger()));
        QCOMPARE(kpiValue(*body, u"Utilisateurs"_qs), QString::number(counts.value(u"users"_qs).toInteger()));
        QCOMPARE(kpiValue(*body, u"Matchs"_qs), QString::number(counts.value(u"matches"_qs).toInteger()));

        // The charts as the model reads the answer: a group of bars a month, a ring labelled
        // as the model says, a line for every plan.
        const AdminDashboard dashboard =
            AdminDashboard::fromJson(boost::json::parse(QJsonDocument(answer).toJson().toStdString()).as_object());
        auto *results = body->findChild<QChartView *>(u"resultsChart"_qs);
        QVERIFY(results);
        // The cast is unchecked: it holds as long as the first series of the results chart is a
        // bar series.
        const auto *bars = static_cast<QAbstractBarSeries *>(results->chart()->series().first());
        QCOMPARE(bars->barSets().size(), 3);
        // Each month has its place in the set, including months without matches, so a position in
        // the set is also a position in resultsByMonth. The hover step below depends on that.
        QCOMPARE(bars->barSets().first()->count(), dashboard.resultsByMonth.size());
        auto *ring = body->findChild<QChartView *>(u"plansRing"_qs);
        QVERIFY(ring);
        QStringList ringLabels;
        // The labels are collected in slice order and compared as lists, so a ring with the right
        // sections in another order fails.
        for (const QPieSlice *slice : static_cast<QPieSeries *>(ring->chart()->series().first())->slices())
            ringLabels.append(slice->label());
        QStringList modelLabels;
        for (const admin_charts::PlanSection &section :
             admin_charts::plansChart(dashboard.subscriptionsByPlan).sections)
            modelLabels.append(section.label);
        QCOMPARE(ringLabels, modelLabels);
        // The lines are counted against the plans themselves, not against the sections of the
        // ring.
        QCOMPARE(body->findChildren<QWidget *>(u"planLine"_qs).size(), dashboard.subscriptionsByPlan.size());

        // Hovering a bar shows its tip.
        QBarSet *home = bars->barSets().first();
        // The distance from the start is the position of the first month with a match: if the
        // first two months are empty, it is 2. If no month has one, it equals the size, which the
        // next check catches before at() is called.
        const qsizetype played = std::find_if(dashboard.resultsByMonth.cbegin(), dashboard.resultsByMonth.cend(),
                                              [](const MonthlyResult &m) { return m.matches > 0; }) -
            dashboard.resultsByMonth.cbegin();
        QVERIFY(played < dashboard.resultsByMonth.size());
        // Emits the set's own signal instead of moving the pointer, so the step does not depend on
        // where the bar is drawn. The signal takes an int, hence the conversion.
        Q_EMIT home->hovered(true, int(played));
        QTRY_COMPARE(QToolTip::text(),
                     u"Domicile : "_qs + QString::number(dashboard.resultsByMonth.at(played).homeWins));

        // "Équipes" opens the teams page; back shows the dashboard without asking again.
        const qsizetype asked = session.server().requestLog().count(kDashboardRequest);
        QTest::mouseClick(kpiTile(*body, u"Équipes"_qs), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), u"/admin/teams"_qs, networkTimeout);
        QVERIFY(Navigation(session.container()).pop());
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), u"/admin"_qs, networkTimeout);
        // The very same object is back, not a new screen with equal contents, so the body pointer
        // taken earlier can still be used for the event row.
        QCOMPARE(shownDashboard(session), screen);
        QCOMPARE(session.server().requestLog().count(kDashboardRequest), asked);

        // An event opens its match.
        auto *event = body->findChild<ui::PressableRow *>(u"eventRow"_qs);
        QVERIFY(event);
        event->click();
        const qint64 firstEvent = dashboard.recentEvents.first().id;
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), QStringLiteral("/matches/%1").arg(firstEvent), networkTimeout);
        QVERIFY(Navigation(session.container()).pop());
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), u"/admin"_qs, networkTimeout);

        // The status switch turns a refresh into the error panel; "Réessayer" recovers.
        session.server().forceStatus(u"/admin/dashboard"_qs, 503);
        screen->refreshAction()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(screen->view()->face(), ui::AsyncView::Face::Error, networkTimeout);
        // Lifted before the retry is clicked, otherwise the new request would meet the same 503.
        session.server().forceStatus(u"/admin/dashboard"_qs, 0);
        QAbstractButton *retry = test::buttonReading(*screen->view()->currentView(), u"Réessayer"_qs);
        QVERIFY(retry);
        retry->click();
        QTRY_COMPARE_WITH_TIMEOUT(screen->view()->face(), ui::AsyncView::Face::Data, networkTimeout);
        // The body is read from the screen again, because the one kept from before the error may
        // have been replaced.
        QCOMPARE(kpiValue(*screen->body(), u"Équipes"_qs), QString::number(counts.value(u"teams"_qs).toInteger()));
    }
};

KELZA_TEST_MAIN(TestAdminDashboardSession)
#include "tst_admin_dashboard_session.moc"
