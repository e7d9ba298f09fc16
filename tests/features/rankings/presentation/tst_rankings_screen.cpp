/*
 * Drives the rankings page against a scripted standings answer and checks its order, missing
 * parts, navigation, reloading, fit and legibility. Page scripts the route, signs in and opens the
 * page at a given width; the small helpers read or click inside one competition's card. Tests wait
 * for the cards or the expected face, as the answer arrives asynchronously. The theme is set
 * outside Page and outlives it, so the rendering test puts the light one back.
 */
#include "core/constants/app_theme.h"
#include "features/rankings/presentation/rankings_screen.h"
#include "features/rankings/presentation/standings_heading.h"
#include "features/rankings/rankings_routes.h"
#include "platform/routing/navigation.h"
#include "platform/ui/record_list.h"
#include "platform/ui/refresh_action.h"
#include "platform/ui/sideways_scroll.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/app_avatar.h"
#include "support/screen_fixture.h"
#include "support/standings_queries.h"
#include "support/test_main.h"
#include "support/text_contrast.h"
#include "support/theme_width_rows.h"
#include "support/widget_queries.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QTest>

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kStandings = QStringLiteral("/api/standings");

// Two competitions in an order no sort gives: the second without season nor photo, and
// with no team.
const QByteArray kTwo =
    R"([{"id_competition": 9, "nom": "Super Coupe", "saison": "2025", "photo": "competitions/9.jpg",)"
    R"(  "classement": [{"id": 30, "nom": "Stella Club", "points": 4}, {"id": 10, "nom": "AS Aigles", "points": 7},)"
    R"(                 {"id": 20, "nom": "FC Lions", "points": "6"}, {"id": 40, "nom": "Racing", "points": 1}]},)"
    R"( 3, {"id_competition": 2, "nom": "Amical Cup", "classement": []}])";

struct Page
{
    ScreenFixture f{{.pictures = false}};

    explicit Page(const QByteArray &answer, int status = 200, int width = 900)
    {
        f.signIn(member);
        // The route must be scripted before start(), because opening the page sends the first
        // request.
        f.server.setRoute("GET", kStandings, ScriptedResponse::json(status, answer));
        // The two target paths get label routes, so a click can be followed by its location
        // without opening the real screens.
        f.start(rankingsRoutes() +
                    labelRoutes({QStringLiteral("/competitions/:id"),
                                 QStringLiteral("/competitions/:id/teams/:teamId/selection")}),
                QStringLiteral("/rankings"), {}, width);
    }

    // Looked up at each call, since a test may leave the page and come back. cards() dereferences
    // the result, so the page must be showing when it is called.
    RankingsScreen *screen() const { return f.page<RankingsScreen>(); }
    QList<QWidget *> cards() const { return shown<QWidget>(*screen(), QStringLiteral("competitionStandings")); }
    int requests() const { return int(f.server.requestsTo(kStandings).size()); }
};

// The names of the standings shown in a competition's card, and a click on one of its rows.
QStringList teamNames(const QWidget &card)
{
    // The card must hold a StandingsTable; a competition without teams has one too, and gives an
    // empty list.
    return test::standingNames(*card.findChild<StandingsTable *>());
}

void clickTeam(const QWidget &card, int row)
{
    test::clickStanding(*card.findChild<StandingsTable *>(), row);
}

QStringList texts(const QList<QLabel *> &labels)
{
    QStringList all;
    for (const QLabel *label : labels)
        all.append(label->text());
    return all;
}

} // namespace

class TestRankingsScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    // The competitions and their rows in the server's order; a season line only with a
    // season, the initials without a photo, the table's own text without a team.
    void serverOrderAndMissingParts()
    {
        Page page(kTwo);
        // The bare 3 between the two competitions is dropped, so three elements give two cards.
        QTRY_COMPARE(page.cards().size(), 2);
        QCOMPARE(page.screen()->title(), QStringLiteral("Classements"));
        QWidget *first = page.cards().at(0);
        QWidget *second = page.cards().at(1);
        QCOMPARE(first->property("competitionId").toLongLong(), 9);
        QCOMPARE(texts(shown<QLabel>(*first, QStringLiteral("competitionSeason"))), QStringList{"Saison 2025"});
        // The points run 4, 7, 6, 1, so neither points nor names were used to sort. The 6 comes as
        // text and its team is still listed.
        QCOMPARE(teamNames(*first), (QStringList{"Stella Club", "AS Aigles", "FC Lions", "Racing"}));
        QCOMPARE(texts(shown<QLabel>(*second, QStringLiteral("competitionName"))), QStringList{"Amical Cup"});
        QVERIFY(shown<QLabel>(*second, QStringLiteral("competitionSeason")).isEmpty());
        // "AC" takes the first letter of each word of "Amical Cup".
        QCOMPARE(second->findChild<AppAvatar *>(QStringLiteral("competitionPicture"))->initials(),
                 QStringLiteral("AC"));
        QVERIFY(teamNames(*second).isEmpty());
        QVERIFY(shown<QLabel>(*second).size() > 1);
        // The empty table's label is not looked up by name, so all shown labels of the card are
        // searched for the text.
        bool emptyText = false;
        for (const QLabel *label : shown<QLabel>(*second))
            emptyText |= label->text() == u"Aucune équipe inscrite pour le moment."_qs;
        QVERIFY(emptyText);
    }

    void emptyAnswer()
    {
        Page page("[]");
        // An empty array is a successful load with nothing in it, and so gives the empty face, not
        // the error panel.
        QTRY_COMPARE(page.screen()->list()->face(), ui::ListTemplate::Face::Empty);
        const QStringList shownTexts = texts(shown<QLabel>(*page.screen()));
        QVERIFY(shownTexts.contains(QStringLiteral("Aucun classement")));
        QVERIFY(shownTexts.contains(
            QStringLiteral("Les classements apparaissent dès que des équipes sont inscrites à une compétition.")));
    }

    // The heading opens the competition, a row the team's selection; coming back fetches
    // nothing, the refresh does.
    void rowsAndHeadingsOpenTheirPages()
    {
        Page page(kTwo);
        QTRY_COMPARE(page.cards().size(), 2);
        QWidget *first = page.cards().at(0);
        QTest::mouseClick(shown<StandingsHeading>(*first).first(), Qt::LeftButton);
        QTRY_COMPARE(page.f.router->location(), QStringLiteral("/competitions/9"));
        QVERIFY(Navigation(page.f.container).pop());
        // The way back is asynchronous: the screen must be found again before its cards can be
        // counted.
        QTRY_VERIFY(page.screen());
        QTRY_COMPARE(page.cards().size(), 2);
        // Fetched again because the widget seen before leaving need not be the one shown now.
        first = page.cards().at(0);
        // Rows count from zero: row 2 is "FC Lions", whose id 20 appears in the location.
        clickTeam(*first, 2);
        QTRY_COMPARE(page.f.router->location(), QStringLiteral("/competitions/9/teams/20/selection"));
        QVERIFY(Navigation(page.f.container).pop());
        QTRY_VERIFY(page.screen());
        // Two trips away and back have left the count at the first load.
        QCOMPARE(page.requests(), 1);

        page.screen()->refreshAction()->trigger();
        QTRY_COMPARE(page.requests(), 2);
    }

    // A failed load shows the error panel; its retry asks again.
    void errorAndRetry()
    {
        Page page(R"({"message": "Service indisponible."})", 503);
        QTRY_COMPARE(page.screen()->list()->face(), ui::ListTemplate::Face::Error);
        // The good answer is in place before the click, so the retry's request receives it.
        page.f.server.setRoute("GET", kStandings, ScriptedResponse::json(200, kTwo));
        QAbstractButton *retry = nullptr;
        // The assignment is repeated at each try until the button appears, and the pointer found
        // is then clicked.
        QTRY_VERIFY((retry = buttonReading(*page.screen(), QStringLiteral("Réessayer"))));
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_COMPARE(page.cards().size(), 2);
    }
    // Where the shell leaves the page 724 pixels (an 800-pixel window, the narrow sidebar) or
    // 1,036 (1,300 with the labelled sidebar), each competition's standings fit without
    // scrolling sideways: "PTS" and "PROGRESSION" on screen, every heading whole.
    void standingsFit_data()
    {
        QTest::addColumn<int>("width");
        // By the figures above, the narrow sidebar takes 800 - 724 = 76 pixels and the labelled
        // one 1,300 - 1,036 = 264.
        QTest::newRow("800") << 800 - AppBreakpoints::sidebarNarrowWidth;
        QTest::newRow("1300") << 1300 - AppBreakpoints::sidebarExtendedWidth;
    }
    void standingsFit()
    {
        QFETCH(int, width);
        Page page(kTwo, 200, width);
        QTRY_COMPARE(page.cards().size(), 2);
        for (const QWidget *card : page.cards()) {
            const auto *table = card->findChild<StandingsTable *>();
            // Waits, because the layout may still be settling when the cards first appear.
            QTRY_VERIFY(!table->findChild<ui::SidewaysScroll *>()->overflows());
            // Walks the column enumerators from Rank to Progress, which must therefore stay
            // consecutive; a failure prints the number of the column.
            for (int column = StandingsTable::Rank; column <= StandingsTable::Progress; ++column)
                QVERIFY2(table->table()->headingFits(column), qPrintable(QString::number(column)));
            const QTableView *view = table->table()->view();
            // The right edge of the last column, in viewport coordinates. A column starting at 600
            // and 100 wide ends at 700, and needs a viewport of at least 700.
            const int end = view->horizontalHeader()->sectionViewportPosition(StandingsTable::Progress) +
                view->horizontalHeader()->sectionSize(StandingsTable::Progress);
            QVERIFY(end <= view->viewport()->width());
        }
    }
    // The standings readable in both themes, in the width the shell leaves the page at 600,
    // 800 and 1,300 pixels; drawn into KELZA_SHOTS_DIR when it is set.
    void renders_data() { addThemeWidthRows(); }
    void renders()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        // The wider breakpoint is tested first, since a 1,300-pixel window passes both. 800 gives
        // 724 and 1,300 gives 1,036; below the lower breakpoint the page has the whole width.
        const int pageWidth = width >= AppBreakpoints::extendedSidebar ? width - AppBreakpoints::sidebarExtendedWidth
            : width >= AppBreakpoints::sidebar                         ? width - AppBreakpoints::sidebarNarrowWidth
                                                                       : width;
        // The immediate transition matters: during a gradual one, the colours measured would not
        // be the final ones.
        const auto theme = [](bool darkTheme) {
            ui::ThemeManager().setTheme(darkTheme ? AppTheme::darkTheme() : AppTheme::lightTheme(),
                                        ui::ThemeManager::Transition::Immediate);
        };
        // Set before the page is built, so that its widgets start out in the theme under test.
        theme(dark);
        Page page(kTwo, 200, pageWidth);
        QTRY_COMPARE(page.cards().size(), 2);
        // Lets pending layout and paint events run before the texts are measured.
        QCoreApplication::processEvents();
        // Named after the window's width, not the page's, as in "rankings-800-dark".
        const QString scene = QStringLiteral("rankings-%1-%2").arg(width).arg(dark ? "dark" : "light");
        const QList<TextContrast> measures = measureTexts(scene, &page.f.window);
        // The measures are taken, so the light theme returns before the checks: a failing QVERIFY
        // leaves the function at once, and the dark theme would carry over into the next row.
        theme(false);
        QVERIFY(!measures.isEmpty());
        const QStringList failures = contrastFailures(measures);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        if (const QString folder = qEnvironmentVariable("KELZA_SHOTS_DIR"); !folder.isEmpty()) {
            // The light theme was put back above, so the picture needs the row's own theme once
            // more.
            theme(dark);
            // Saving an image does not create its folder, so the folder is made first.
            QDir().mkpath(folder);
            page.f.window.resize(pageWidth, 900);
            QCoreApplication::processEvents();
            QVERIFY(render(&page.f.window).save(QDir(folder).filePath(scene + QStringLiteral(".png"))));
            theme(false);
        }
    }
};

KELZA_TEST_MAIN(TestRankingsScreen)
#include "tst_rankings_screen.moc"
