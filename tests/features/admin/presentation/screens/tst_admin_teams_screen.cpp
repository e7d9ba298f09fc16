/*
 * Checks the admin teams page in both its forms, a table in a wide window and cards in a narrow
 * one. TeamsScreen starts the page against a scripted server, and its step() performs one control
 * action and waits for the request and its answer. Tests then compare the last query, the table or
 * card contents, the router's location or the filter provider. Row and card positions follow the
 * order of sampleTeams(), so changing that list means changing the indexes used below. The last
 * test measures text contrast for each theme and width.
 */
#include "admin_screen_steps.h"
#include "core/constants/app_theme.h"
#include "features/admin/admin_routes.h"
#include "features/admin/application/admin_providers.h"
#include "features/admin/presentation/screens/admin_teams_screen.h"
#include "features/admin/presentation/widgets/order_toggle.h"
#include "platform/routing/navigation.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/error_state.h"
#include "shared/widgets/status_badge.h"
#include "support/test_main.h"
#include "support/text_contrast.h"
#include "support/theme_width_rows.h"

#include <QDir>

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kTeamsPath = QStringLiteral("/api/admin/teams");
const QString kTeamsDefaultQuery = QStringLiteral("order=asc&page=1");

// Unlike a record whose name is built in, this one takes all its members from fields, the name
// included. fields must not be empty, since the comma after the id is always written.
QByteArray teamJson(qint64 id, const QByteArray &fields)
{
    return QByteArrayLiteral("{\"id\":") + QByteArray::number(id) + ',' + fields + '}';
}

// A long name, a team without manager, place, count or status, and every status.
QList<QByteArray> sampleTeams()
{
    // The tests count on this order: index 0 is team 11 with everything set, 1 is team 12 with
    // only a name, 3 is team 14 whose manager has no first name, and 5 is team 16 with the status
    // 7, which has no label of its own.
    return {
        teamJson(11,
                 R"("nom":"Association Sportive des Cheminots de Treichville Vétérans","lieu":"Treichville, Abidjan",
                      "statut":1,"members_count":18,"owner":{"id":7,"nom":"Koné","prenoms":"Ibrahim"})"),
        teamJson(12, R"("nom":"FC Bouaké")"),
        teamJson(13, R"("nom":"Olympique Cocody","lieu":"Cocody","statut":0,"members_count":5,
                      "owner":{"id":8,"nom":"Yao","prenoms":"Serge"})"),
        teamJson(14, R"("nom":"RC Yopougon","lieu":"Yopougon","statut":2,"members_count":4,
                      "owner":{"id":9,"nom":"Diallo"})"),
        teamJson(15, R"("nom":"US Treichville","lieu":"Treichville","statut":3,"members_count":6,
                      "owner":{"id":7,"nom":"Koné","prenoms":"Ibrahim"})"),
        teamJson(16, R"("nom":"Stella Adjamé","statut":7,"members_count":2,"owner":{"id":7,"nom":"Koné"})"),
    };
}

struct TeamsScreen
{
    // The total is 0 for no rows and 40 otherwise, so an empty list is empty by its total too. The
    // width decides between table and cards; 1300 gives the table.
    explicit TeamsScreen(const QList<QByteArray> &rows = sampleTeams(), int width = 1300, qint64 lastPage = 3)
    {
        f.signIn(administrator);
        answerPages(f, kTeamsPath, rows, lastPage, rows.isEmpty() ? 0 : 40);
        // Answers the users section, which the filter test passes through on its way back to the
        // teams.
        f.server.setRoute("GET", QStringLiteral("/api/admin/users"),
                          ScriptedResponse::json(200, pageJson({}, 1, 1, 0)));
        f.start(adminRoutes() + labelRoutes({QStringLiteral("/teams/create"), QStringLiteral("/teams/:id")}),
                QStringLiteral("/admin/teams"), {}, width);
    }

    AdminTeamsScreen *screen() const { return f.page<AdminTeamsScreen>(); }
    // Dereferences the screen, so it needs loaded() first.
    ui::DataTable &table() const { return *screen()->list()->adminTable(); }
    qsizetype requestCount() const { return f.server.requestsTo(kTeamsPath).size(); }
    // False until the rows are shown, and also when the list ends up empty or failed.
    bool loaded() const
    {
        return QTest::qWaitFor([this] { return screen() && screen()->list()->state() == AdminListState::page; });
    }
    // The list may show its old rows while a new answer is on its way, so the provider is asked
    // rather than the list.
    bool settled() const
    {
        return QTest::qWaitFor([this] { return !f.container.read(adminTeamsProvider).isLoading(); });
    }

    // "search=text", "clear", "Croissant", "Décroissant", "header", "page=2"; waits for the
    // request it makes.
    bool step(const QString &step)
    {
        // Read before the action so that exactly one more request can be awaited. A text that
        // matches no branch does nothing and fails by timeout.
        const qsizetype before = requestCount();
        AdminTeamsScreen *s = screen();
        if (step.startsWith(u"search="))
            typeSearch(*s->searchField(), step.section(u'=', 1));
        else if (step == u"clear")
            s->searchField()->clearButton()->click();
        else if (step == u"Croissant" || step == u"Décroissant")
            buttonReading(*s->orderToggle(), step)->click();
        else if (step == u"header")
            tapHeader(table(), QStringLiteral("Équipe"));
        else if (step.startsWith(u"page="))
            tapPage(*s->list()->pageBar(), step.section(u'=', 1).toLongLong());
        // Only when the request has arrived does an idle provider mean that the answer is in.
        return QTest::qWaitFor([&] { return requestCount() == before + 1; }) && settled();
    }

    ScreenFixture f;
};

} // namespace

class TestAdminTeamsScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    void controlsWriteTheFilter_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("query");
        QTest::newRow("a search, trimmed") << QStringList{"search=  plateau "} << "order=asc&page=1&search=plateau";
        // The first search gives the blanks something to clear. Blanks are trimmed away, and the
        // key leaves the query.
        QTest::newRow("blanks only") << QStringList{"search=plateau", "search=   "} << kTeamsDefaultQuery;
        QTest::newRow("the clear button") << QStringList{"search=plateau", "clear"} << kTeamsDefaultQuery;
        // A new order starts again at page 1, whether it comes from the switch or from the header.
        QTest::newRow("descending from page 2") << QStringList{"page=2", "Décroissant"} << "order=desc&page=1";
        QTest::newRow("a page keeps the search and order")
            << QStringList{"search=fc", "Décroissant", "page=3"} << "order=desc&page=3&search=fc";
        QTest::newRow("the header turns the order round") << QStringList{"page=2", "header"} << "order=desc&page=1";
        // Two taps go from ascending to descending and back, which restores the default query.
        QTest::newRow("twice") << QStringList{"header", "header"} << kTeamsDefaultQuery;
    }

    void controlsWriteTheFilter()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, query);
        TeamsScreen t;
        QVERIFY(t.loaded());
        QCOMPARE(lastQuery(t.f, kTeamsPath), kTeamsDefaultQuery);
        // as_const keeps the loop from detaching the shared list.
        for (const QString &step : std::as_const(steps))
            QVERIFY2(t.step(step), qPrintable(step));
        QCOMPARE(lastQuery(t.f, kTeamsPath), query);
    }

    // "Équipe" is always the active column; each tap turns the order and the switch round.
    void headerTapsInSequence()
    {
        TeamsScreen t;
        QVERIFY(t.loaded());
        // Found by its label, so the test does not depend on the column's position.
        const int team = columnLabelled(t.table(), QStringLiteral("Équipe"));
        QCOMPARE(t.table().sortColumn(), team);
        QCOMPARE(t.table().sortOrder(), Qt::AscendingOrder);
        QVERIFY(t.screen()->orderToggle()->ascending());
        // step() returns once the answer is in, so the table and the switch can be compared
        // without further waiting.
        QVERIFY(t.step(u"header"_qs));
        QCOMPARE(t.table().sortColumn(), team);
        QCOMPARE(t.table().sortOrder(), Qt::DescendingOrder);
        QVERIFY(!t.screen()->orderToggle()->ascending());
        QVERIFY(t.step(u"header"_qs));
        QCOMPARE(t.table().sortOrder(), Qt::AscendingOrder);
        QVERIFY(t.screen()->orderToggle()->ascending());
        // The link works both ways: here the switch is pressed and the header's arrow has to
        // follow.
        QVERIFY(t.step(u"Décroissant"_qs));
        QCOMPARE(t.table().sortOrder(), Qt::DescendingOrder);
    }

    // A row or a card opens the team's own page; only "Gérer" opens the status editor.
    void whereRowsLead_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("location");
        QTest::newRow("table row") << 1300 << "row"
                                   << "/teams/12";
        QTest::newRow("table button") << 1300 << "button"
                                      << "/admin/manage/equipes/12";
        QTest::newRow("card") << 600 << "card"
                              << "/teams/12";
        QTest::newRow("card button") << 600 << "button"
                                     << "/admin/manage/equipes/12";
        QTest::newRow("create") << 1300 << "create"
                                << "/teams/create";
    }

    void whereRowsLead()
    {
        QFETCH(int, width);
        QFETCH(QString, target);
        QFETCH(QString, location);
        TeamsScreen t(sampleTeams(), width);
        QVERIFY(t.loaded());
        if (target == u"create") {
            buttonReading(*t.screen(), QStringLiteral("Créer mon équipe"))->click();
        } else if (width >= 1000 && target == u"row") {
            QTableView *view = t.table().view();
            // A table view takes its mouse events on the viewport, and visualRect is in the
            // viewport's coordinates, so the two fit together. Row 1 is team 12.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(view->model()->index(1, 2)).center());
        } else if (width >= 1000) {
            const int action = columnLabelled(t.table(), QStringLiteral("Action"));
            // The buttons may be built after the rows, and first() on an empty list is not
            // allowed.
            QTRY_VERIFY(!t.table().actionButtons(1, action).isEmpty());
            t.table().actionButtons(1, action).first()->click();
        } else {
            // Waits for all six cards, so that index 1 is team 12 and not a card from a half-built
            // list.
            QTRY_COMPARE(shown(*t.screen(), QStringLiteral("teamCard")).size(), 6);
            QWidget *card = shown(*t.screen(), QStringLiteral("teamCard")).at(1);
            // The click lands in the middle of the width and near the top edge, away from "Gérer",
            // which would open the status editor.
            if (target == u"card")
                QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, AppSpacing::md));
            else
                shown<QAbstractButton>(*card, QStringLiteral("manageButton")).first()->click();
        }
        QTRY_COMPARE(t.f.router->location(), location);
    }

    // Without manager, count or status: the dash, 0 and "Actif"; its card pushes the count and
    // "Gérer" to the right.
    void aTeamWithoutManagerCountOrStatus()
    {
        TeamsScreen wide;
        QVERIFY(wide.loaded());
        // Row 1 is team 12, which has only a name. The missing status reads as "Actif", the same
        // as status 1, and the missing count as 0.
        const ui::DataTable &table = wide.table();
        QCOMPARE(table.shownText(1, columnLabelled(table, QStringLiteral("Responsable"))), QStringLiteral("—"));
        QCOMPARE(table.shownText(1, columnLabelled(table, QStringLiteral("Lieu"))), QStringLiteral("—"));
        QCOMPARE(table.shownText(1, columnLabelled(table, QStringLiteral("Membres"))), QStringLiteral("0"));
        QCOMPARE(cellData(table, 1, QStringLiteral("Statut")).toString(), QStringLiteral("Actif"));
        // The family name comes first. Without a first name, as in row 3, it stands alone.
        QCOMPARE(cellData(table, 0, QStringLiteral("Responsable")).toString(), QStringLiteral("Koné Ibrahim"));
        QCOMPARE(cellData(table, 3, QStringLiteral("Responsable")).toString(), QStringLiteral("Diallo"));
        // A status without a label shows its number and a question icon, so it is neither hidden
        // nor shown as a known one.
        QCOMPARE(cellData(table, 5, QStringLiteral("Statut")).toString(), QStringLiteral("Statut 7"));
        QCOMPARE(cellData(table, 5, QStringLiteral("Statut"), ui::TableModel::BadgeIconRole).toString(),
                 QStringLiteral("help_outline"));

        // 600 is below the 1000 at which the table starts, so the same teams are now read from
        // cards.
        TeamsScreen narrow(sampleTeams(), 600);
        QVERIFY(narrow.loaded());
        QTRY_COMPARE(shown(*narrow.screen(), QStringLiteral("teamCard")).size(), 6);
        const QList<QWidget *> cards = shown(*narrow.screen(), QStringLiteral("teamCard"));
        QWidget *owned = cards.at(0);
        QWidget *orphan = cards.at(1);
        QCOMPARE(shown<QLabel>(*owned, QStringLiteral("teamOwner")).first()->text(),
                 QStringLiteral("Responsable : Koné Ibrahim"));
        // The card leaves the manager's line out, where the table shows a dash; the place keeps
        // its dash in both.
        QVERIFY(shown(*orphan, QStringLiteral("teamOwner")).isEmpty());
        QCOMPARE(shown<QLabel>(*orphan, QStringLiteral("teamMembers")).first()->text(), QStringLiteral("0"));
        QCOMPARE(shown<QLabel>(*orphan, QStringLiteral("teamPlace")).first()->text(), QStringLiteral("—"));
        const QWidget *count = shown(*orphan, QStringLiteral("teamMembers")).first();
        // mapTo gives the label's left edge in the card's coordinates, which must lie in the right
        // half even with no manager beside it.
        QVERIFY(count->mapTo(orphan, QPoint()).x() > orphan->width() / 2);
        const QWidget *manage = shown(*orphan, QStringLiteral("manageButton")).first();
        // Maps the button's right edge. It must come within the card's padding of the right side,
        // with 2 pixels to spare for borders and rounding.
        QVERIFY(manage->mapTo(orphan, QPoint(manage->width(), 0)).x() >= orphan->width() - AppSpacing::md - 2);
        QCOMPARE(shown<StatusBadge>(*orphan, QStringLiteral("statusBadge")).first()->label(), QStringLiteral("Actif"));
    }

    void emptyPanel_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("message");
        QTest::newRow("no search") << QStringList() << false;
        QTest::newRow("a search") << QStringList{"search=zz"} << true;
        // Once the search is gone the hint must go too: it depends on the present filter, not on
        // an earlier one.
        QTest::newRow("the search cleared") << QStringList{"search=zz", "clear"} << false;
    }

    void emptyPanel()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, message);
        TeamsScreen t({}, 1300, 1);
        // A screen that does not exist yet counts as loading, so the comparison is tried again
        // instead of dereferencing null.
        QTRY_COMPARE(t.screen() ? t.screen()->list()->state() : AdminListState::loading, AdminListState::empty);
        for (const QString &step : std::as_const(steps))
            QVERIFY2(t.step(step), qPrintable(step));
        const auto showsText = [&t](const QString &text) {
            for (const QLabel *label : shown<QLabel>(*t.screen()))
                if (label->text() == text)
                    return true;
            return false;
        };
        // The title is awaited first; when it is there the panel is built, and the hint can be
        // compared without waiting.
        QTRY_VERIFY(showsText(QStringLiteral("Aucune équipe trouvée")));
        QCOMPARE(showsText(QStringLiteral("Essayez une autre recherche.")), message);
    }

    // A team opened and closed: the search, the order and the page are those left; another
    // section and back starts from the default filter.
    void theFilterLivesWithThePage()
    {
        TeamsScreen t;
        QVERIFY(t.loaded());
        // The page comes last, because a search or a new order would send it back to 1. The query
        // is then "order=desc&page=2&search=plateau".
        for (const QString &step : {u"search=plateau"_qs, u"Décroissant"_qs, u"page=2"_qs})
            QVERIFY2(t.step(step), qPrintable(step));
        const QString query = lastQuery(t.f, kTeamsPath);
        // Row 0 is team 11, hence the location expected next.
        t.table().actionButtons(0, columnLabelled(t.table(), QStringLiteral("Action"))).first()->click();
        QTRY_COMPARE(t.f.router->location(), QStringLiteral("/admin/manage/equipes/11"));
        QVERIFY(t.f.router->back());
        QTRY_COMPARE(t.f.router->location(), QStringLiteral("/admin/teams"));
        QVERIFY(t.loaded());
        QCOMPARE(t.screen()->searchField()->lineEdit()->text(), QStringLiteral("plateau"));
        QVERIFY(!t.screen()->orderToggle()->ascending());
        QCOMPARE(t.f.container.read(adminTeamsFilterProvider).page, 2);
        // Holds both when coming back asks nothing and when it asks the same query again.
        QCOMPARE(lastQuery(t.f, kTeamsPath), query);

        // Turns null when the screen is deleted, which tells the old page from the one opened
        // later at the same location.
        const QPointer<AdminTeamsScreen> left = t.screen();
        left->sectionTabs()->tab(int(AdminSection::users))->click();
        QTRY_COMPARE(t.f.router->location(), QStringLiteral("/admin/users"));
        QTRY_VERIFY(!left);
        // The filter may outlive the screen for a moment. Going back before it has gone would find
        // the old search instead of the default.
        QTRY_VERIFY(!t.f.container.contains(adminTeamsFilterProvider));
        Navigation(t.f.container).replace(QStringLiteral("/admin/teams"));
        QVERIFY(t.loaded());
        // The last query is compared only after the new load has ended.
        QVERIFY(t.settled());
        QCOMPARE(lastQuery(t.f, kTeamsPath), kTeamsDefaultQuery);
        QCOMPARE(t.screen()->searchField()->lineEdit()->text(), QString());
        QVERIFY(t.screen()->orderToggle()->ascending());
    }

    void aFailedFirstLoadShowsTheError()
    {
        // Built by hand because TeamsScreen sets a single answer for the path, while this test
        // needs two different ones in turn.
        ScreenFixture f;
        f.signIn(administrator);
        // The first request gets the 500 and the next one the page, so the retry button alone
        // decides when the list recovers.
        f.server.setRouteSequence("GET", kTeamsPath,
                                  {ScriptedResponse::json(500, R"({"message":"Erreur du serveur."})"),
                                   ScriptedResponse::json(200, pageJson(sampleTeams(), 1, 3, 40))});
        f.start(adminRoutes(), QStringLiteral("/admin/teams"), {}, 1300);
        QTRY_VERIFY(f.page<AdminTeamsScreen>());
        AdminTeamsScreen *screen = f.page<AdminTeamsScreen>();
        QTRY_COMPARE(screen->list()->state(), AdminListState::failed);
        QTRY_VERIFY(!shown<ErrorState>(*screen).isEmpty());
        buttonReading(*screen, QStringLiteral("Réessayer"))->click();
        QTRY_COMPARE(screen->list()->state(), AdminListState::page);
        // Exactly two requests: the failed one and the one from the button. A page that retried by
        // itself would make more.
        QCOMPARE(f.server.requestsTo(kTeamsPath).size(), 2);
    }

    void renders_data() { addThemeWidthRows(); }

    void renders()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        // Set before the page is built, and without a transition, so that no colour is measured
        // halfway between two themes.
        ui::ThemeManager().setTheme(dark ? AppTheme::darkTheme() : AppTheme::lightTheme(),
                                    ui::ThemeManager::Transition::Immediate);
        TeamsScreen t(sampleTeams(), width);
        QVERIFY(t.loaded());
        // Lets pending layout and paint events run before the texts are measured.
        QCoreApplication::processEvents();
        const QString scene = QStringLiteral("admin-teams-%1-%2").arg(width).arg(dark ? "dark" : "light");
        const QList<TextContrast> measures = measureTexts(scene, &t.f.window);
        // An empty list of measures would have no failures and pass without having checked
        // anything.
        QVERIFY(!measures.isEmpty());
        // Kept for the end: a failing QVERIFY2 leaves the function at once, and the light theme
        // would not be restored for later tests.
        const QStringList failures = contrastFailures(measures);
        // Pictures are saved only when the variable names a folder. The scene gives the file name,
        // for example admin-teams-600-dark.png.
        if (const QString folder = qEnvironmentVariable("KELZA_SHOTS_DIR"); !folder.isEmpty()) {
            QDir().mkpath(folder);
            QVERIFY(render(&t.f.window).save(QDir(folder).filePath(scene + QStringLiteral(".png"))));
        }
        ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    }
};

KELZA_TEST_MAIN(TestAdminTeamsScreen)
#include "tst_admin_teams_screen.moc"
