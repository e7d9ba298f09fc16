/*
 * Runs the team dashboard tab against fake providers and checks what it shows, how it lays itself
 * out and what it opens. The fakes answer with copies of two globals, which init() refills from
 * JSON before each test, so a test shapes its case by changing a global or the failure flag before
 * makeTab(), or before a reload. The tab loads asynchronously: tests wait until content() is set,
 * or until the error view appears, and only then read labels, object names and geometry. Widths
 * matter throughout, since the layout changes at 560 and 900 pixels. cleanup() drops the tab
 * before the container it was built on.
 */
#include "core/constants/app_theme.h"
#include "core/network/failure.h"
#include "features/teams/application/teams_providers.h"
#include "features/teams/presentation/dashboard/team_charts.h"
#include "features/teams/presentation/dashboard/team_dashboard_tab.h"
#include "features/teams/presentation/dashboard/two_line_text.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/providers.h"
#include "platform/ui/button.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/error_state.h"
#include "shared/widgets/scaled_down_label.h"
#include "shared/widgets/stat_tile.h"
#include "shared/widgets/status_badge.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QChartView>
#include <QDir>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QTest>

#include <boost/json/parse.hpp>

using namespace kelza;

namespace {

constexpr qint64 kTeamId = 7;

// The figures are picked to reach special cases. Match 42 has no goals and a time, "9h", that is
// not shown; U17 is not one of the table's columns; the second task's owner has an empty first
// name and a null last name. The average agrees with the totals: 6 goals over 4 matches is 1.5.
const char *const kDashboardJson = R"({
  "statistics": {"matches_played": 4, "wins": 2, "draws": 1, "defeats": 1, "goals_scored": 6,
                 "goals_conceded": 4, "shots_on_target": 15, "yellow_cards": 3, "corners": 12,
                 "average_goals": 1.5, "points": 7},
  "results_by_month": [{"month": "2024-05", "wins": 1, "draws": 0, "defeats": 1, "goals": 3},
                       {"month": "2024-06", "wins": 1, "draws": 1, "defeats": 0, "goals": 3}],
  "recent_matches": [{"id": 41, "date_debut": "2024-06-20", "heure_debut": "18:30:00",
                      "home": {"id": 7, "nom": "AS Lagune"}, "away": {"id": 9, "nom": "FC Plateau"},
                      "home_goals": 2, "away_goals": 1},
                     {"id": 42, "date_debut": "2024-06-28", "heure_debut": "9h",
                      "home": {"id": 9, "nom": "FC Plateau"}, "away": {"id": 7, "nom": "AS Lagune"}}],
  "activities": {"finished": 1, "ongoing": 2,
                 "items": [{"id": 3, "titre": "Entraînement", "lieu": "Stade du Plateau", "date": "2024-06-21",
                            "heure": "17:30"}]},
  "tasks": [{"id": 1, "tache": "Laver les maillots", "statut": 2, "owner": {"prenoms": "Awa", "nom": "Koné"}},
            {"id": 2, "tache": "Réserver le terrain", "statut": 1, "owner": {"prenoms": "", "nom": null}}],
  "category_matrix": {"Masculin": {"Senior": 2, "U17": 1}, "Féminin": {"Cadet": 1}},
  "top_performers": [{"id": 11, "prenoms": "Awa", "nom": "Koné", "moyenne": 72.5}]
})";

// Only the first member has a telephone and a position, so finding that number in the tab points
// to one row. Member 12 leaves out the optional keys.
const char *const kTeamJson = R"({
  "id": 7, "nom": "AS Lagune",
  "members": [{"id": 11, "prenoms": "Awa", "nom": "Koné", "genre": "Féminin", "telephone": "+2250700000011",
               "positions": [{"id": 90, "id_equipe": 7, "poste": "Attaquant", "categorie": "Senior"}]},
              {"id": 12, "prenoms": "Moussa", "nom": "Bamba"}]
})";

TeamDashboard g_dashboard;
Team g_team;
// Counts loads, which lets a test tell a real reload or retry from a widget that was merely drawn
// again.
int g_dashboardCalls = 0;
bool g_dashboardFails = false;

// The count goes up before the failure check, so a failed load counts too: errorOffersARetry()
// sees 1 after the error and 2 after the retry. The exception travels through the returned task to
// whoever awaits it. The team id is ignored.
QCoro::Task<TeamDashboard> fakeDashboard(Ref &, qint64)
{
    ++g_dashboardCalls;
    if (g_dashboardFails)
        throw Failure(QStringLiteral("Serveur indisponible."));
    // A copy: the global stays whole for the next call.
    co_return TeamDashboard(g_dashboard);
}

QCoro::Task<Team> fakeTeam(Ref &, qint64)
{
    co_return Team(g_team);
}

// Visibility is judged relative to root, so a label hidden by its own row or card is left out.
// Only QLabel texts are collected, so button captions have to be looked up separately. Empty
// labels are dropped, which is why filledDashboard() reads the task details directly.
QStringList shownTexts(const QWidget &root)
{
    QStringList texts;
    for (const QLabel *label : root.findChildren<QLabel *>())
        if (label->isVisibleTo(&root) && !label->text().isEmpty())
            texts.append(label->text());
    return texts;
}

// Puts widgets with different parents into the same coordinates so their edges can be compared.
// root must be an ancestor of widget. QRect's right() and bottom() are inclusive, being one less
// than left + width and top + height.
QRect geometryIn(const QWidget *widget, const QWidget *root)
{
    return QRect(widget->mapTo(root, QPoint(0, 0)), widget->size());
}

// Whether the picture holds more than one colour.
bool drawsSomething(const QImage &image)
{
    // Samples one pixel in three each way and stops at the third distinct colour, so a flat fill
    // or an empty image gives false without a costly full scan.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height() && colours.size() < 3; y += 3)
        for (int x = 0; x < image.width() && colours.size() < 3; x += 3)
            colours.insert(image.pixel(x, y));
    return colours.size() >= 3;
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and again for each data row, so no
// row sees the container, tab or counters of the row before.
class TestTeamDashboardTab : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }
    void init();
    void cleanup();

    void fallbackDashboardShowsEveryEmptyState();
    void filledDashboard();
    void tilesAndColumnsAtTheBreakpoint_data();
    void tilesAndColumnsAtTheBreakpoint();
    void categoryTableCountsCategoriesOutsideTheColumns();
    void taskTextStopsAtTwoLines_data();
    void taskTextStopsAtTwoLines();
    void telephoneFromTheWindowWidth_data();
    void telephoneFromTheWindowWidth();
    void rowsAndButtonsOpenTheirPages();
    void errorOffersARetry();
    void aThemeSwitchKeepsTheDashboard();
    void aReloadBuildsAgainOnlyAChangedDashboard_data();
    void aReloadBuildsAgainOnlyAChangedDashboard();
    void rendersAtDesktopWidth_data();
    void rendersAtDesktopWidth();

private:
    TeamDashboardTab *makeTab(int width);
    QWidget *content() const { return m_tab->content(); }
    // The values of the six tiles, in order.
    QStringList tileValues() const
    {
        // The order is that of the widget tree, so the expected lists in the tests depend on the
        // order in which the tiles are added.
        QStringList values;
        for (const StatTile *tile : m_tab->findChildren<StatTile *>())
            values.append(tile->valueLabel()->text());
        return values;
    }
    // Resizes the window until the dashboard's content is `width` wide.
    void setContentWidth(int width);
    // Cards are found by object name, "cardA" for "A"; the result is null when no such card
    // exists.
    QWidget *card(const char *letter) const
    {
        return m_tab->findChild<QWidget *>(QStringLiteral("card") + QLatin1String(letter));
    }

    // Declared before m_tab, so that it also outlives the tab if the members are destroyed without
    // cleanup().
    std::unique_ptr<ProviderContainer> m_container;
    std::unique_ptr<TeamDashboardTab> m_tab;
    // Locations the tab asked to open, in order; the callback records them instead of navigating.
    QStringList m_opened;
};

void TestTeamDashboardTab::init()
{
    // The theme outlives a single test, so a test that switched to dark would otherwise hand it to
    // the next one.
    ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
    // Parsing again undoes changes made by a test, such as the finished count that the reload test
    // sets to 0.
    g_dashboard = TeamDashboard::fromJson(boost::json::parse(kDashboardJson).as_object());
    g_team = Team::fromJson(boost::json::parse(kTeamJson).as_object());
    g_dashboardCalls = 0;
    g_dashboardFails = false;
    m_container = std::make_unique<ProviderContainer>();
    m_container->overrideWith(teamDashboardProvider, &fakeDashboard);
    m_container->overrideWith(teamDetailProvider, &fakeTeam);
    // A null loader leaves the tab nothing to fetch pictures with.
    m_container->overrideWith(networkImageLoaderProvider, std::shared_ptr<media::NetworkImageLoader>());
    m_opened.clear();
}

void TestTeamDashboardTab::cleanup()
{
    m_tab.reset();
    m_container.reset();
}

TeamDashboardTab *TestTeamDashboardTab::makeTab(int width)
{
    // The tab belongs to m_tab, and the returned pointer is valid until cleanup() or the next
    // makeTab(). The width given is the tab's own; use setContentWidth() when the content must
    // have an exact width.
    m_tab = std::make_unique<TeamDashboardTab>(*m_container, kTeamId, nullptr,
                                               [this](const QString &location) { m_opened.append(location); });
    m_tab->resize(width, 900);
    m_tab->show();
    return m_tab.get();
}

void TestTeamDashboardTab::setContentWidth(int width)
{
    QTRY_VERIFY(content());
    // The gap between tab and content is measured, not assumed. If a 619 wide tab had 579 wide
    // content and 559 were wanted, the tab would become 619 + 559 - 579 = 599. A new layout can
    // change the gap, hence up to four passes, with the final comparison catching a width that was
    // never reached.
    for (int i = 0; i < 4 && content()->width() != width; ++i) {
        m_tab->resize(m_tab->width() + width - content()->width(), m_tab->height());
        QCoreApplication::processEvents();
    }
    QCOMPARE(content()->width(), width);
}

void TestTeamDashboardTab::fallbackDashboardShowsEveryEmptyState()
{
    TeamStatistics statistics;
    statistics.totalMatches = 3;
    statistics.wins = 0;
    // Replaces the dashboard by one made from statistics alone, before the tab reads it. The team
    // keeps its two members, which is why the text for an empty team and a member's name are both
    // expected.
    g_dashboard = TeamDashboard::fromStatistics(statistics);
    makeTab(700);
    QTRY_VERIFY(content());
    const QStringList texts = shownTexts(*m_tab);
    for (const QString &expected :
         {u"Aucun match joué"_qs, u"Aucun membre dans l'équipe."_qs, u"Aucun match."_qs, u"0 terminée, 0 en cours"_qs,
          u"Aucune activité."_qs, u"Aucune tâche."_qs, u"Aucune évaluation."_qs, u"Statistiques des catégories"_qs})
        QVERIFY2(texts.contains(expected), qPrintable(expected));
    // The member list still comes from the team.
    QVERIFY(texts.contains(u"Awa Koné"_qs));
    // The 3 in fourth place is totalMatches; the other tiles stay at zero.
    QCOMPARE(tileValues(), QStringList({u"0"_qs, u"0"_qs, u"0"_qs, u"3"_qs, u"0"_qs, u"0"_qs}));
}

void TestTeamDashboardTab::filledDashboard()
{
    makeTab(1000);
    QTRY_VERIFY(content());
    QCOMPARE(tileValues(), QStringList({u"2"_qs, u"1"_qs, u"6"_qs, u"4"_qs, u"15"_qs, u"1.50"_qs}));
    const QStringList texts = shownTexts(*m_tab);
    QStringList scores;
    // Match 41 has both goals and reads "2 - 1"; match 42 has none and reads "VS".
    for (const StatusBadge *pill : m_tab->findChildren<StatusBadge *>(u"scorePill"_qs))
        scores.append(pill->label());
    QCOMPARE(scores, QStringList({u"2 - 1"_qs, u"VS"_qs}));
    // The 72.5 average is shown rounded up as 73/100, and match 42 shows its date alone because
    // "9h" gives no time.
    for (const QString &expected : {u"20 juin 2024 à 18:30"_qs, u"28 juin 2024"_qs, u"1 terminée, 2 en cours"_qs,
                                    u"Lieu : Stade du Plateau"_qs, u"Le 21 juin 2024 à 17:30"_qs, u"73/100"_qs,
                                    u"Attaquant"_qs, u"—"_qs, u"Statistiques des catégories et genres"_qs})
        QVERIFY2(texts.contains(expected), qPrintable(expected));
    QStringList icons;
    // The task with statut 2 gets the ticked circle, the one with statut 1 the empty circle.
    for (const ui::GlyphIcon *icon : m_tab->findChildren<ui::GlyphIcon *>(u"taskIcon"_qs))
        icons.append(icon->name());
    QCOMPARE(icons, QStringList({u"check_circle"_qs, u"radio_button_unchecked"_qs}));
    // A task whose owner has no name shows its time text alone (here: none).
    QStringList details;
    for (const QLabel *detail : m_tab->findChildren<QLabel *>(u"taskDetail"_qs))
        details.append(detail->text());
    QCOMPARE(details, QStringList({u"par Awa Koné"_qs, QString()}));
}

void TestTeamDashboardTab::tilesAndColumnsAtTheBreakpoint_data()
{
    // Each limit is tested on both sides, one pixel apart. The widths are those of the content,
    // not of the window.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("twoColumns");
    QTest::newRow("559: rows of two") << 559 << 3 << false;
    QTest::newRow("560: rows of three") << 560 << 2 << false;
    QTest::newRow("899: rows of three, one column") << 899 << 2 << false;
    QTest::newRow("900: one row of six, two columns") << 900 << 1 << true;
}

void TestTeamDashboardTab::tilesAndColumnsAtTheBreakpoint()
{
    QFETCH(int, width);
    QFETCH(int, rows);
    QFETCH(bool, twoColumns);
    // The extra 60 is only a starting guess; setContentWidth() corrects it.
    makeTab(width + 60);
    setContentWidth(width);
    QCoreApplication::processEvents();
    const QList<StatTile *> tiles = m_tab->findChildren<StatTile *>();
    QCOMPARE(tiles.size(), 6);
    // Tiles in one row share a top edge, so the number of distinct tops is the number of rows.
    QSet<int> tops;
    const int perRow = 6 / rows;
    // Takes off the 10 pixel gaps and shares the rest. For 559 with two per row, (559 - 10) / 2
    // gives 274; for 900 with six, (900 - 50) / 6 gives 141. Integer division drops the remainder,
    // so a tile may be one pixel off.
    const int expectedWidth = (width - 10 * (perRow - 1)) / perRow;
    for (const StatTile *tile : tiles) {
        tops.insert(geometryIn(tile, content()).top());
        QCOMPARE(tile->height(), 132);
        QVERIFY2(qAbs(tile->width() - expectedWidth) <= 1, qPrintable(QString::number(tile->width())));
    }
    QCOMPARE(tops.size(), rows);
    // The cards may settle a few events after the tiles, so this waits for the arrangement before
    // the exact edges are read below.
    if (twoColumns)
        QTRY_COMPARE(geometryIn(card("A"), content()).top(), geometryIn(card("B"), content()).top());
    else
        QTRY_VERIFY(geometryIn(card("A"), content()).bottom() < geometryIn(card("B"), content()).top());
    const QRect a = geometryIn(card("A"), content());
    const QRect b = geometryIn(card("B"), content());
    if (twoColumns) {
        QVERIFY(a.right() < b.left());
    } else {
        QCOMPARE(a.left(), b.left());
        QVERIFY(a.bottom() < b.top());
        QCOMPARE(a.width(), width);
    }
}

void TestTeamDashboardTab::categoryTableCountsCategoriesOutsideTheColumns()
{
    makeTab(1000);
    QTRY_VERIFY(content());
    const auto *grid = m_tab->findChild<QWidget *>(u"categoryTable"_qs);
    QVERIFY(grid);
    const auto *layout = static_cast<QGridLayout *>(grid->layout());
    // Expects a label in each cell asked for; an empty position would have no item to read.
    const auto text = [layout](int row, int column) {
        return static_cast<QLabel *>(layout->itemAtPosition(row, column)->widget())->text();
    };
    // Genre, the seven categories, Total genre; no "Non renseigné" column.
    QCOMPARE(layout->columnCount(), 9);
    QCOMPARE(text(0, 8), u"Total genre"_qs);
    QCOMPARE(text(1, 0), u"Masculin"_qs);
    QCOMPARE(text(1, 5), u"2"_qs); // Senior
    QCOMPARE(text(1, 8), u"3"_qs); // U17 counted in the gender's total
    QCOMPARE(text(2, 3), u"1"_qs); // Cadet
    QCOMPARE(text(3, 0), u"Total catégorie"_qs);
    QCOMPARE(text(3, 5), u"2"_qs);
    // The three columns' worth of counted players plus U17: 3 for Masculin and 1 for Féminin.
    // Adding up the category totals alone would give 3, since U17 has no column.
    QCOMPARE(text(3, 8), u"4"_qs);
}

void TestTeamDashboardTab::taskTextStopsAtTwoLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("cut");
    QTest::newRow("short") << u"Laver les maillots"_qs << 1 << false;
    // Twelve copies of the phrase are far too long for two lines at the 240 pixels used below.
    QTest::newRow("long") << QStringList(12, u"Réserver le terrain"_qs).join(u' ') << 2 << true;
}

void TestTeamDashboardTab::taskTextStopsAtTwoLines()
{
    QFETCH(QString, text);
    QFETCH(int, lines);
    QFETCH(bool, cut);
    ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
    TwoLineText widget(text, [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; });
    const QStringList shown = widget.lines(240);
    QCOMPARE(shown.size(), lines);
    // The last line ends with an ellipsis exactly when text was left out.
    QCOMPARE(shown.last().endsWith(QChar(0x2026)), cut);
    // The height must follow the lines really shown, so a short text takes one line and a long one
    // never more than two.
    QCOMPARE(widget.heightForWidth(240),
             lines * QFontMetrics(ui::currentTheme().textTheme.bodyMedium.font()).lineSpacing());
    // The tooltip keeps the whole text, which is the only way to read what was cut.
    QCOMPARE(widget.toolTip(), text);
}

void TestTeamDashboardTab::telephoneFromTheWindowWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("shown");
    QTest::newRow("559") << 559 << false;
    QTest::newRow("560") << 560 << true;
}

void TestTeamDashboardTab::telephoneFromTheWindowWidth()
{
    QFETCH(int, width);
    QFETCH(bool, shown);
    // This limit is set by the tab's own width, so setContentWidth() is not used here.
    makeTab(width);
    QTRY_VERIFY(content());
    QCoreApplication::processEvents();
    QCOMPARE(shownTexts(*m_tab).contains(u"+2250700000011"_qs), shown);
}

void TestTeamDashboardTab::rowsAndButtonsOpenTheirPages()
{
    makeTab(1000);
    QTRY_VERIFY(content());
    QCoreApplication::processEvents();
    // The index counts rows of that name in tree order. The click lands near the top left corner;
    // without a position, mouseClick would aim at the row's centre.
    const auto click = [this](const QString &name, int index) {
        const QList<QWidget *> rows = m_tab->findChildren<QWidget *>(name);
        QVERIFY(rows.size() > index);
        QTest::mouseClick(rows.at(index), Qt::LeftButton, {}, QPoint(4, 4));
    };
    // Index 1 is Moussa Bamba, id 12, hence "/users/12" first in the expected list.
    click(u"memberRow"_qs, 1);
    click(u"matchRow"_qs, 0);
    click(u"activityRow"_qs, 0);
    click(u"performerRow"_qs, 0);
    for (ui::Button *button : m_tab->findChildren<ui::Button *>()) {
        if (button->text() == u"Voir tout"_qs || button->text() == u"Afficher tout"_qs)
            button->click();
    }
    // Comparing the whole list also catches a click that opens two pages or none. The buttons are
    // pressed in tree order, matches before activities.
    QCOMPARE(m_opened,
             QStringList({u"/users/12"_qs, u"/matches/41"_qs, u"/activities/3"_qs, u"/users/11"_qs, u"/matches"_qs,
                          u"/activities"_qs}));
}

void TestTeamDashboardTab::errorOffersARetry()
{
    g_dashboardFails = true;
    makeTab(800);
    QTRY_VERIFY(m_tab->findChild<ErrorState *>());
    QVERIFY(shownTexts(*m_tab).contains(u"Serveur indisponible."_qs));
    QCOMPARE(g_dashboardCalls, 1);
    // Must be cleared before the click, or the retry would fail as well.
    g_dashboardFails = false;
    ui::Button *retry = nullptr;
    for (ui::Button *button : m_tab->findChildren<ui::Button *>())
        if (button->text() == u"Réessayer"_qs)
            retry = button;
    QVERIFY(retry);
    retry->click();
    QTRY_VERIFY(content());
    // Exactly one more load: the retry asked the provider again, and once only.
    QCOMPARE(g_dashboardCalls, 2);
}

void TestTeamDashboardTab::aReloadBuildsAgainOnlyAChangedDashboard_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("activities"); // the activity counts shown after the reload
    QTest::newRow("same dashboard") << false << u"1 terminée, 2 en cours"_qs;
    QTest::newRow("an activity fewer") << true << u"0 terminée, 2 en cours"_qs;
}

// Read again, the dashboard keeps its body when its figures did not change, and shows the new
// figures otherwise.
void TestTeamDashboardTab::aReloadBuildsAgainOnlyAChangedDashboard()
{
    QFETCH(bool, changed);
    QFETCH(QString, activities);
    makeTab(1000);
    // Once the team (its members) and the dashboard are both in.
    QTRY_VERIFY(content() && !m_container->read(teamDetailProvider(kTeamId)).isLoading());
    // A QPointer turns null when its widget is destroyed, so a new body that happened to reuse the
    // old address could not pass for the same one.
    const QPointer<QWidget> body = content();
    if (changed)
        g_dashboard.finished = 0;
    m_container->invalidate(teamDashboardProvider(kTeamId));
    // The old body may still be showing while the reload runs, so checking earlier could pass on
    // stale content.
    QTRY_VERIFY(g_dashboardCalls == 2 && !m_container->read(teamDashboardProvider(kTeamId)).isLoading());
    QTRY_VERIFY(content());
    QCOMPARE(content() == body, !changed);
    QVERIFY(shownTexts(*m_tab).contains(activities));
}

// The cards and charts take the new theme themselves: nothing is built again.
void TestTeamDashboardTab::aThemeSwitchKeepsTheDashboard()
{
    makeTab(1000);
    QTRY_VERIFY(content());
    const QPointer<QWidget> body = content();
    // Kept to compare pointers after the switch: equal lists mean the same chart objects in the
    // same order.
    const QList<QChartView *> charts = m_tab->findChildren<QChartView *>();
    ui::ThemeManager().setTheme(AppTheme::darkTheme(), ui::ThemeManager::Transition::Immediate);
    QCoreApplication::processEvents();
    QCOMPARE(content(), body.data());
    QCOMPARE(m_tab->findChildren<QChartView *>(), charts);
    QCOMPARE(g_dashboardCalls, 1);
}

void TestTeamDashboardTab::rendersAtDesktopWidth_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TestTeamDashboardTab::rendersAtDesktopWidth()
{
    QFETCH(bool, dark);
    // Set before the tab is made, so this covers building in dark, while
    // aThemeSwitchKeepsTheDashboard() covers changing an existing tab.
    if (dark)
        ui::ThemeManager().setTheme(AppTheme::darkTheme(), ui::ThemeManager::Transition::Immediate);
    makeTab(1200);
    QTRY_VERIFY(content());
    QCoreApplication::processEvents();
    const QList<QChartView *> charts = m_tab->findChildren<QChartView *>();
    // Results, ring, two goal lines, members; each drawn once its opening animation ends.
    QCOMPARE(charts.size(), 5);
    for (QChartView *chart : charts) {
        QVERIFY(chart->width() > 100);
        QVERIFY(chart->height() >= 170);
        // Polls because a chart grabbed during its opening animation may still be blank.
        QTRY_VERIFY(drawsSomething(chart->grab().toImage()));
    }
    const QImage shot = content()->grab().toImage();
    QVERIFY(drawsSomething(shot));
    // Pictures are saved only when the variable names a folder, with one file name per theme so
    // the two rows do not overwrite each other. Saving does not create the folder.
    if (const QByteArray folder = qgetenv("KELZA_SHOTS_DIR"); !folder.isEmpty())
        shot.save(
            QDir(QString::fromLocal8Bit(folder)).filePath(dark ? u"dashboard-dark.png"_qs : u"dashboard-light.png"_qs));
    // Two columns: every card of the left column ends before every card of the right one.
    const QRect left = geometryIn(card("A"), content());
    for (const char *letter : {"B", "H", "I", "J"}) {
        const QRect right = geometryIn(card(letter), content());
        QVERIFY2(left.right() < right.left(), letter);
        QVERIFY(!right.isEmpty());
    }
    for (const char *letter : {"C", "D", "E"})
        QCOMPARE(geometryIn(card(letter), content()).left(), left.left());
    QVERIFY(geometryIn(card("F"), content()).right() < geometryIn(card("G"), content()).left());
}

// The moc include that follows is needed because the Q_OBJECT class is declared in this source
// file and not in a header.
KELZA_TEST_MAIN(TestTeamDashboardTab)
#include "tst_team_dashboard_tab.moc"
