/*
 * Drives the users directory screen against a loopback HTTP server and checks both what it shows
 * and what it asks for. Each test scripts the answer for the users path, builds the screen from a
 * provider container whose API client and sleeper are replaced, then acts on filters, pager or
 * rows. Replies arrive through the event loop, so the results are awaited with the QTRY macros.
 * The last request's query tells which page and filters were sent, and opened paths are collected
 * in a list instead of navigating.
 */
#include "core/network/api_client_provider.h"
#include "features/players/presentation/users_directory_screen.h"
#include "platform/providers/providers.h"
#include "platform/system/sleeper_provider.h"
#include "platform/ui/button.h"
#include "platform/ui/chip.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/record_list.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/error_state.h"
#include "shared/widgets/people_filters.h"
#include "shared/widgets/status_badge.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/people_widgets_fixture.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "support/virtual_sleeper.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace kelza;
using namespace std::chrono_literals;
using kelza::test::ScriptedResponse;

namespace {

const QString kUsersPath = QStringLiteral("/api/users");

// Wraps the users in one page of the paged answer. `users` is the inside of the array, without its
// brackets, so an empty string gives "data":[]. The total is independent of the users listed: by
// default two users can stand for a directory of 40.
QByteArray pageJson(qint64 current, qint64 last, const QByteArray &users, qint64 total = 40)
{
    return "{\"data\":[" + users + "],\"current_page\":" + QByteArray::number(current) +
        ",\"last_page\":" + QByteArray::number(last) + ",\"total\":" + QByteArray::number(total) + "}";
}

// Two array items without the enclosing brackets, as pageJson expects. Row 0 is user 4, with a
// position and a team; row 1 is user 9, with nothing but an id and names, so one answer covers
// both shapes.
const QByteArray kTwoUsers =
    R"({"id":4,"nom":"Koné","prenoms":"Awa","email":"awa@example.org","genre":"Féminin",
        "date_de_naissance":"2000-01-01",
        "positions":[{"id":1,"id_utilisateur":4,"poste":"Ailier droit","categorie":"Senior","statut":1,
                      "team":{"nom":"AS Lagune","logo":null}}]},
       {"id":9,"nom":"Diallo","prenoms":"Moussa"})";

} // namespace

class TestUsersDirectoryScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::preparePeopleWidgets(); }
    void init();
    void cleanup();

    void tableFromTheBreakpointCardsBelow();
    void singlePageShowsThePageLineWithoutPager();
    void filterOnPageThreeGoesBackToPageOne();
    void pageChoiceKeepsTheFilters();
    void searchIsSentAfterThePause();
    void emptyResult();
    void userWithoutPositionOrEmail();
    void failureShowsRetry();
    void rowsOpenTheProfile();
    void genreColours_data();
    void genreColours();

private:
    // The returned pointer is not owned by the caller: m_screen keeps the screen until cleanup or
    // the next call.
    UsersDirectoryScreen *makeScreen(int width);
    // Resizes the window until the list is exactly `listWidth` wide.
    void setListWidth(int listWidth);
    // The "Page X sur Y" line shown, or "".
    QString pageText() const
    {
        // Visibility is asked relative to the screen, so the answer depends on what the screen
        // hides and not on the state of the window itself. More than one label may carry this
        // name, hence the search for the one shown.
        for (const QLabel *label : m_screen->findChildren<QLabel *>(u"pageText"_qs))
            if (label->isVisibleTo(m_screen.get()))
                return label->text();
        return QString();
    }
    // The rows of one layout shown now (rows on their way out are hidden).
    QList<QWidget *> shownRows(const QString &name) const
    {
        QList<QWidget *> rows;
        for (QWidget *row : m_screen->findChildren<QWidget *>(name))
            if (row->isVisibleTo(m_screen.get()))
                rows.append(row);
        return rows;
    }
    // The page selector's buttons shown, or null.
    ui::PageBar *shownPager() const
    {
        // The bar object is reached whether or not it is displayed, so its next button decides if
        // the pager counts as shown.
        ui::PageBar *bar = m_screen->list()->pageBar();
        return bar->nextButton()->isVisibleTo(m_screen.get()) ? bar : nullptr;
    }
    // The page selector once the layout has sized its buttons (a click on a button not yet
    // sized falls outside it and is lost).
    ui::PageBar *laidOutPager() const
    {
        ui::PageBar *bar = shownPager();
        return bar && !bar->nextButton()->size().isEmpty() ? bar : nullptr;
    }
    // The table of the wide layout.
    ui::DataTable *table() const { return m_screen->list()->table(); }
    bool tableShown() const { return table()->isVisibleTo(m_screen.get()); }
    QUrlQuery lastQuery() const
    {
        // Requests are read in the order received, so the last one reflects the latest filter or
        // page change. Before any request the query is empty, and a waiting QTRY simply tries
        // again.
        const QList<test::RecordedRequest> requests = m_server->requestsTo(kUsersPath);
        return requests.isEmpty() ? QUrlQuery() : requests.constLast().query;
    }

    std::unique_ptr<test::LoopbackServer> m_server;
    std::shared_ptr<test::VirtualSleeper> m_sleeper;
    std::unique_ptr<ProviderContainer> m_container;
    std::unique_ptr<UsersDirectoryScreen> m_screen;
    QStringList m_opened;
};

void TestUsersDirectoryScreen::init()
{
    // Qt Test runs this before each test function and each data row, so no route, request or
    // opened path carries over. The default route announces page 1 of 5, and a test that needs
    // another first answer replaces it before calling makeScreen.
    m_server = std::make_unique<test::LoopbackServer>();
    m_server->setRoute("GET", kUsersPath, ScriptedResponse::json(200, pageJson(1, 5, kTwoUsers)));
    // In manual mode the delays end when the test moves the time, so the search pause can be
    // measured to the millisecond without waiting.
    m_sleeper = std::make_shared<test::VirtualSleeper>(test::VirtualSleeper::Mode::Manual);
    m_container = std::make_unique<ProviderContainer>();
    // The overrides come before any screen exists, so the screen finds the loopback client and the
    // virtual sleeper at its first read.
    m_container->overrideWith(apiClientProvider, test::loopbackApiClient(*m_server));
    m_container->overrideWith(sleeperProvider, std::shared_ptr<Sleeper>(m_sleeper));
    m_opened.clear();
}

void TestUsersDirectoryScreen::cleanup()
{
    // The order matters: the screen was given a reference to the container and must go first, the
    // pending sleeps are completed while the container still lives, and the server goes last
    // because the client was built on it.
    m_screen.reset();
    m_sleeper->completeAll();
    m_container.reset();
    m_server.reset();
}

UsersDirectoryScreen *TestUsersDirectoryScreen::makeScreen(int width)
{
    // The callback stands in for navigation and records each path in m_opened, in the order of the
    // clicks.
    m_screen =
        std::make_unique<UsersDirectoryScreen>(*m_container, [this](const QString &path) { m_opened.append(path); });
    m_screen->resize(width, 900);
    m_screen->show();
    return m_screen.get();
}

void TestUsersDirectoryScreen::setListWidth(int listWidth)
{
    for (int i = 0; i < 4 && m_screen->listWidth() != listWidth; ++i) {
        // Adds the missing width to the window: with a window of 1100, a list of 1050 and a goal
        // of 900, the window becomes 950. The space around the list may change with the new size,
        // so the step is repeated, up to four times.
        m_screen->resize(m_screen->width() + listWidth - m_screen->listWidth(), m_screen->height());
        QCoreApplication::processEvents();
    }
    QCOMPARE(m_screen->listWidth(), listWidth);
}

void TestUsersDirectoryScreen::tableFromTheBreakpointCardsBelow()
{
    makeScreen(1100);
    QTRY_VERIFY(!pageText().isEmpty());
    // The switch depends on the width of the list, not of the window, so it is tested at the exact
    // limit and then one pixel below it.
    setListWidth(UsersDirectoryScreen::kWideFrom);
    QTRY_VERIFY(tableShown());
    QCOMPARE(table()->model()->rowCount(), 2);
    QVERIFY(m_screen->isWideLayout());
    QVERIFY(shownRows(u"narrowRow"_qs).isEmpty());
    setListWidth(UsersDirectoryScreen::kWideFrom - 1);
    QTRY_COMPARE(shownRows(u"narrowRow"_qs).size(), 2);
    QVERIFY(!tableShown());
    // The header counts the members.
    QTRY_VERIFY(test::shownTexts(*m_screen).contains(u"40 membres inscrits"_qs));
}

void TestUsersDirectoryScreen::singlePageShowsThePageLineWithoutPager()
{
    m_server->setRoute("GET", kUsersPath, ScriptedResponse::json(200, pageJson(1, 1, kTwoUsers, 2)));
    makeScreen(700);
    QTRY_COMPARE(pageText(), u"Page 1 sur 1"_qs);
    QVERIFY(!shownPager());
}

void TestUsersDirectoryScreen::filterOnPageThreeGoesBackToPageOne()
{
    makeScreen(700);
    QTRY_VERIFY(laidOutPager());
    // Page 1 of 5 offers chips 1 to 5: choose 3.
    m_server->setRoute("GET", kUsersPath, ScriptedResponse::json(200, pageJson(3, 5, kTwoUsers)));
    QTest::mouseClick(shownPager()->pageButtons().at(2), Qt::LeftButton);
    QTRY_COMPARE(lastQuery().queryItemValue(u"page"_qs), u"3"_qs);
    QTRY_COMPARE(pageText(), u"Page 3 sur 5"_qs);
    m_screen->filters()->genreField()->setCurrentIndex(2); // Féminin
    // The page returns to 1 at once, before any answer. The route still announces page 3, so the
    // checks below read the request and not the page line.
    QCOMPARE(m_screen->query().page, 1);
    QTRY_COMPARE(lastQuery().queryItemValue(u"genre"_qs), u"Féminin"_qs);
    QCOMPARE(lastQuery().queryItemValue(u"page"_qs), u"1"_qs);
}

void TestUsersDirectoryScreen::pageChoiceKeepsTheFilters()
{
    makeScreen(700);
    m_screen->filters()->categorieField()->setCurrentValue(u"Cadet"_qs);
    QTRY_COMPARE(lastQuery().queryItemValue(u"categorie"_qs), u"Cadet"_qs);
    QTRY_VERIFY(laidOutPager());
    // The pager stands on page 1 of 5, so the next button must ask for page 2 and send the
    // category again with it.
    QTest::mouseClick(shownPager()->nextButton(), Qt::LeftButton);
    QTRY_COMPARE(lastQuery().queryItemValue(u"page"_qs), u"2"_qs);
    QCOMPARE(lastQuery().queryItemValue(u"categorie"_qs), u"Cadet"_qs);
}

void TestUsersDirectoryScreen::searchIsSentAfterThePause()
{
    makeScreen(700);
    // The first load must be counted before typing, otherwise it could be taken for the search
    // request.
    QTRY_COMPARE(m_server->requestsTo(kUsersPath).size(), 1);
    QTest::keyClicks(m_screen->filters()->searchField()->lineEdit(), u"Kon"_qs);
    // At 349 ms nothing may leave; one more millisecond completes the pause of 350. The three
    // keystrokes then produce a single request with the whole text.
    m_sleeper->advance(349ms);
    QCoreApplication::processEvents();
    QCOMPARE(m_server->requestsTo(kUsersPath).size(), 1);
    m_sleeper->advance(1ms);
    QTRY_COMPARE(m_server->requestsTo(kUsersPath).size(), 2);
    QCOMPARE(lastQuery().queryItemValue(u"search"_qs), u"Kon"_qs);
}

void TestUsersDirectoryScreen::emptyResult()
{
    m_server->setRoute("GET", kUsersPath, ScriptedResponse::json(200, pageJson(1, 1, "", 0)));
    makeScreen(1200);
    QTRY_VERIFY(test::shownTexts(*m_screen).contains(u"Aucun utilisateur trouvé"_qs));
    QVERIFY(test::shownTexts(*m_screen).contains(u"Modifiez vos filtres de recherche."_qs));
    // French counts 0 and 1 in the singular.
    QTRY_VERIFY(test::shownTexts(*m_screen).contains(u"0 membre inscrit"_qs));
    // Either outcome is accepted: the page label was not created, or it exists and is hidden.
    QVERIFY(!m_screen->findChild<QLabel *>(u"pageText"_qs) ||
            !m_screen->findChild<QLabel *>(u"pageText"_qs)->isVisible());
    QVERIFY(!shownPager());
}

void TestUsersDirectoryScreen::userWithoutPositionOrEmail()
{
    m_server->setRoute("GET", kUsersPath,
                       ScriptedResponse::json(200, pageJson(1, 1, R"({"id":9,"nom":"Diallo","prenoms":"Moussa"})", 1)));
    makeScreen(1300);
    QTRY_VERIFY(tableShown());
    QCOMPARE(table()->model()->rowCount(), 1);
    QTRY_VERIFY(test::shownTexts(*m_screen).contains(u"1 membre inscrit"_qs));
    QStringList cells;
    for (int column = 0; column < table()->model()->columnCount(); ++column)
        cells.append(table()->shownText(0, column));
    QCOMPARE(cells.count(u"—"_qs), 5); // Catégorie, Genre, Âge, Poste, Équipe
    // The missing email leaves the secondary text empty and does not become a dash.
    QCOMPARE(table()->model()->index(0, 0).data(ui::TableModel::SecondaryTextRole).toString(), QString());
    // Same data in the card layout: a missing position leaves out the badges and the team cell
    // altogether, where the table shows dashes.
    setListWidth(600);
    QTRY_COMPARE(shownRows(u"narrowRow"_qs).size(), 1);
    const QWidget *card = shownRows(u"narrowRow"_qs).first();
    QVERIFY(card->findChildren<StatusBadge *>().isEmpty());
    QVERIFY(!card->findChild<QWidget *>(u"teamCell"_qs));
}

void TestUsersDirectoryScreen::failureShowsRetry()
{
    m_server->setRoute("GET", kUsersPath, ScriptedResponse::json(500, R"({"message":"Serveur indisponible"})"));
    makeScreen(700);
    QTRY_VERIFY(m_screen->findChild<ErrorState *>());
    // With no total received, the header falls back to a fixed sentence instead of a count.
    QVERIFY(test::shownTexts(*m_screen).contains(u"Joueurs, staff et supporters"_qs));
    // The route is repaired before the click, so that the retry request finds a good answer. The
    // count of 2 then comes from the total given here.
    m_server->setRoute("GET", kUsersPath, ScriptedResponse::json(200, pageJson(1, 1, kTwoUsers, 2)));
    ui::Button *retry = nullptr;
    for (ui::Button *button : m_screen->findChild<ErrorState *>()->findChildren<ui::Button *>())
        if (button->text() == u"Réessayer")
            retry = button;
    QVERIFY(retry);
    QTest::mouseClick(retry, Qt::LeftButton);
    QTRY_COMPARE(pageText(), u"Page 1 sur 1"_qs);
    QTRY_VERIFY(test::shownTexts(*m_screen).contains(u"2 membres inscrits"_qs));
}

void TestUsersDirectoryScreen::rowsOpenTheProfile()
{
    makeScreen(1300);
    QTRY_VERIFY(tableShown());
    QTRY_COMPARE(table()->model()->rowCount(), 2);
    // The buttons are in the last column, so the index follows the model if columns are added
    // before it.
    const int infoColumn = table()->model()->columnCount() - 1;
    QCOMPARE(table()->actionButtons(1, infoColumn).size(), 1);
    ui::Button *info = table()->actionButtons(1, infoColumn).first();
    QCOMPARE(info->text(), u"Infos"_qs);
    // The label whole inside the button, with room on each side: the column leaves it its width.
    const QFont label = ui::currentTheme().filledButton.textStyle.font();
    QVERIFY(QFontMetrics(label).horizontalAdvance(info->text()) + 2 * AppSpacing::lg <= info->width());
    // The button of row 1 opens user 9, then a click on the row itself opens user 4. The second
    // click goes to the viewport because visualRect is expressed in its coordinates.
    QTest::mouseClick(info, Qt::LeftButton);
    QTest::mouseClick(table()->view()->viewport(), Qt::LeftButton, {},
                      table()->view()->visualRect(table()->model()->index(0, 0)).center());
    QCOMPARE(m_opened, (QStringList{u"/users/9"_qs, u"/users/4"_qs}));
}

void TestUsersDirectoryScreen::genreColours_data()
{
    QTest::addColumn<std::optional<QString>>("genre");
    QTest::addColumn<QString>("role");
    QTest::newRow("Masculin") << std::optional<QString>(u"Masculin"_qs) << u"info"_qs;
    QTest::newRow("Féminin") << std::optional<QString>(u"Féminin"_qs) << u"error"_qs;
    // The match is case-sensitive: a genre that is present but is not exactly "Masculin" takes the
    // error colour, while an absent one takes the muted text colour.
    QTest::newRow("other") << std::optional<QString>(u"masculin"_qs) << u"error"_qs;
    QTest::newRow("none") << std::optional<QString>() << u"muted"_qs;
}

void TestUsersDirectoryScreen::genreColours()
{
    QFETCH(std::optional<QString>, genre);
    QFETCH(QString, role);
    const ui::ThemeData &theme = ui::currentTheme();
    // The data rows carry role names, which are turned into colours of the current theme here, so
    // the expectations hold for whichever theme is active.
    const QColor expected = role == u"info" ? theme.status.info
        : role == u"error"                  ? theme.colorScheme.error
                                            : theme.textTheme.bodySmall.color;
    QCOMPARE(UsersDirectoryScreen::genreColor(genre, theme), expected);
}

KELZA_TEST_MAIN(TestUsersDirectoryScreen)
#include "tst_users_directory_screen.moc"
