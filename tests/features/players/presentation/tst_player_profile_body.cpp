/*
 * Runs the profile page of user 5 against a scripted server and checks what it shows, what it
 * keeps across reloads and who may edit. Before each test, init builds a fresh fixture and sets
 * the default routes; a test may replace a route or sign someone in, then calls makeBody. Answers
 * arrive through the event loop, so tests wait for a widget, a request count or a signal before
 * they look. The page uses the fixture's container, so cleanup destroys the page first.
 */
#include "core/constants/app_theme.h"
#include "features/players/application/players_providers.h"
#include "features/players/presentation/player_profile_body.h"
#include "features/players/presentation/player_profile_screen.h"
#include "features/players/presentation/position_card.h"
#include "features/players/presentation/skill_radar.h"
#include "platform/ui/button.h"
#include "platform/ui/refresh_action.h"
#include "platform/ui/theme_manager.h"
#include "profile_setup.h"
#include "shared/widgets/error_state.h"
#include "shared/widgets/follow_button.h"
#include "shared/widgets/info_row.h"
#include "support/test_main.h"

#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace kelza;
using kelza::test::ScriptedResponse;

namespace {

// This is a request path, not a user: it sets the route of the user shown and counts the requests
// made to it.
const QString kPlayerProfileBodyUser = QStringLiteral("/api/users/5");
const QString kStats = QStringLiteral("/api/users/5/statistics");
const QString kPerformances = QStringLiteral("/api/users/5/performances");

// Three positions but two position cards, pos-11 and pos-13: the supporter entry names no team and
// gets no card.
const QByteArray kUserJson = R"({"id":5,"nom":"Koné","prenoms":"Awa","email":"awa@club.test","genre":"Féminin",
    "profession":"Étudiante","ville":"Abidjan","citation":"Jouer juste","date_de_naissance":"2001-04-02",
    "positions":[
      {"id":11,"id_utilisateur":5,"id_equipe":3,"poste":"Attaquant","categorie":"Senior","type":"Joueurs",
       "team":{"nom":"AS Lagune"}},
      {"id":12,"id_utilisateur":5,"poste":"Supporter"},
      {"id":13,"id_utilisateur":5,"id_equipe":4,"poste":"Milieu Central","team":{"nom":"Stella"}}]})";

// The only position is a supporter without a team, so the page has no position card to build.
const QByteArray kNoTeamJson = R"({"id":5,"nom":"Koné","prenoms":"Awa",
    "positions":[{"id":12,"id_utilisateur":5,"poste":"Supporter"}]})";

// Four event kinds counted 2, 5, 5, 1: the two fives first in the server's order.
const QByteArray kStatsJson = R"x({"total_goals":4,"total_matches":6,"teams_count":2,
    "events_by_type":{"Fautes":2,"Cartons Jaunes":5,"Buts Marqués":5,"Corners":1},
    "skills":[{"performance":"Précision de tir","valeur":70,"categorie":"OFF (Offensive)","type":"Techniques"},
              {"performance":"Finition","valeur":75,"categorie":"OFF (Offensive)","type":"Techniques"},
              {"performance":"Endurance","valeur":60,"categorie":"STA (Stamina)","type":"Physiques"}]})x";

// Builds an answer with count evaluations, named Skill 1 upwards. The first is worth 72.5, so that
// rounding can be checked; the others are 50 + i, so Skill 2 is worth 51. A count of 0 gives an
// empty list.
QByteArray performancesJson(int count)
{
    QByteArray items;
    for (int i = 0; i < count; ++i) {
        // The comma goes before each item but the first, since JSON allows none after the last.
        if (i > 0)
            items += ',';
        items += R"({"id":)" + QByteArray::number(i + 1) + R"(,"performance":"Skill )" + QByteArray::number(i + 1) +
            R"(","valeur":)" + (i == 0 ? QByteArray("72.5") : QByteArray::number(50 + i)) +
            R"(,"type":"Techniques","created_at":"2024-03-05"})";
    }
    return R"({"data":[)" + items + "]}";
}

// User 2 leads team 3 in the routes and in the cached teams, which makes this the account that may
// edit position 11.
const QByteArray kPlayerProfileBodyMember =
    R"({"id":2,"nom":"Koné","prenoms":"Issa","email":"issa@club.test","telephone":"0701"})";
// Has the id of the profile under test, so signing in with it means looking at one's own page.
const QByteArray kShown = R"({"id":5,"nom":"Koné","prenoms":"Awa","email":"awa@club.test","telephone":"0702"})";
// Carries the administrator flag but leads neither team, which separates the two possible grounds
// for editing.
const QByteArray kAdministrator =
    R"({"id":1,"nom":"Diallo","prenoms":"Awa","email":"awa@admin.test","telephone":"0700","is_admin":true})";

// Keeps the order of the widgets, so a single comparison checks both which cards there are and how
// they are arranged.
QStringList shownObjectNames(const QList<QWidget *> &widgets)
{
    QStringList names;
    for (const QWidget *widget : widgets)
        names.append(widget->objectName());
    return names;
}

} // namespace

class TestPlayerProfileBody : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::preparePeopleWidgets(); }
    void init();
    void cleanup();

    void loadsTheUserThenShowsThePage();
    void failedUserShowsRetry();
    void twoColumnsFromNineHundredOfCardArea();
    void heroActionsByWhoIsSignedIn_data();
    void heroActionsByWhoIsSignedIn();
    void reloadBuildsAgainOnlyWhatChanged_data();
    void reloadBuildsAgainOnlyWhatChanged();
    void reloadKeepsUnchangedStatisticsAndHistory_data();
    void reloadKeepsUnchangedStatisticsAndHistory();
    void statisticsTilesOnlyWithStatistics();
    void userWithoutTeamShowsTheSentence();
    void eventChipsByCountTiesInServerOrder();
    void eventsByCount_data();
    void eventsByCount();
    void skillGroupsInTaxonomyOrder();
    void historyListsTheFirstEight();
    void historyWithoutEvaluation_data();
    void historyWithoutEvaluation();
    void editableOnlyForTheTeamsOwner_data();
    void editableOnlyForTheTeamsOwner();
    void cardsKeepTypedValuesAcrossReloads();
    void savingAPositionKeepsTheScroll_data();
    void savingAPositionKeepsTheScroll();
    void heroActionsShareTheirLine();
    void messagesOpensThePrivateChat();
    void refreshLoadsTheThreeResourcesAgain();
    void screenTitleFollowsTheUser();
    void screenshots();

private:
    // The returned pointer is borrowed: m_body owns the page, and the next makeBody or cleanup
    // destroys it.
    PlayerProfileBody *makeBody(int width, QList<QWidget *> extraCards = {}, QList<QWidget *> heroActions = {});
    void setCardAreaWidth(int width);
    QStringList chipLabels() const;
    // Finds children at any depth by type and name; the default null name matches every W.
    // Visibility is taken relative to the page, so a widget scrolled out of sight still counts,
    // while one inside a hidden part of the page does not.
    template<typename W>
    QList<W *> shown(const QString &name = {}) const
    {
        QList<W *> found;
        for (W *widget : m_body->findChildren<W *>(name))
            if (widget->isVisibleTo(m_body.get()))
                found.append(widget);
        return found;
    }

    // Shared with the fixture, so that a test can push cached teams into a page that is already
    // running.
    std::shared_ptr<test::TeamsFeed> m_teams;
    // Declared before m_body, so that it is destroyed after it even when cleanup has not reset
    // them.
    std::unique_ptr<test::ScreenFixture> m_f;
    std::unique_ptr<PlayerProfileBody> m_body;
};

// Qt Test calls this before every test function and every data row, so a route replaced in one
// test never reaches the next.
void TestPlayerProfileBody::init()
{
    m_teams = std::make_shared<test::TeamsFeed>();
    m_f = test::profileFixture(m_teams);
    m_f->server.setRoute("GET", kPlayerProfileBodyUser, ScriptedResponse::json(200, kUserJson));
    m_f->server.setRoute("GET", kStats, ScriptedResponse::json(200, kStatsJson));
    // Ten evaluations are more than the page lists, so the cut at eight is exercised by default.
    m_f->server.setRoute("GET", kPerformances, ScriptedResponse::json(200, performancesJson(10)));
    // The id_utilisateur of a team is its leader: user 2 here and user 9 for team 4.
    m_f->server.setRoute("GET", QStringLiteral("/api/teams/3"),
                         ScriptedResponse::json(200, R"({"id":3,"id_utilisateur":2,"nom":"AS Lagune"})"));
    m_f->server.setRoute("GET", QStringLiteral("/api/teams/4"),
                         ScriptedResponse::json(200, R"({"id":4,"id_utilisateur":9,"nom":"Stella"})"));
}

void TestPlayerProfileBody::cleanup()
{
    m_body.reset();
    // Objects released with deleteLater are destroyed now, while the container and server they may
    // still use exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_f.reset();
}

// Only starts the page: on return the answers have not been handled yet, so the caller has to wait
// for what it needs. The widgets passed in have no parent and are handed to the page.
PlayerProfileBody *TestPlayerProfileBody::makeBody(int width, QList<QWidget *> extraCards, QList<QWidget *> heroActions)
{
    m_body = std::make_unique<PlayerProfileBody>(m_f->container, 5, extraCards, heroActions);
    m_body->resize(width, 900);
    m_body->show();
    return m_body.get();
}

// Brings the card area, not the page, to an exact width. Each pass corrects the page by the
// remaining difference: a page of 1100 with an area of 1040, asked for 900, becomes 960. The
// layout may then shift the area again, for instance when the scroll bar comes or goes, hence up
// to six passes with events handled in between.
void TestPlayerProfileBody::setCardAreaWidth(int width)
{
    for (int i = 0; i < 6 && m_body->cardAreaWidth() != width; ++i) {
        m_body->resize(m_body->width() + width - m_body->cardAreaWidth(), m_body->height());
        QCoreApplication::processEvents();
    }
    QCOMPARE(m_body->cardAreaWidth(), width);
}

// Joins each chip's label and count, as in "Corners=1", in the order of the page's children, so
// that one list comparison covers order and values.
QStringList TestPlayerProfileBody::chipLabels() const
{
    QStringList labels;
    for (QWidget *chip : shown<QWidget>(QStringLiteral("eventChip")))
        labels.append(chip->findChild<QLabel *>(QStringLiteral("eventLabel"))->text() + QLatin1Char('=') +
                      chip->findChild<QLabel *>(QStringLiteral("eventCount"))->text());
    return labels;
}

void TestPlayerProfileBody::loadsTheUserThenShowsThePage()
{
    makeBody(1200);
    // Checked before the event loop has run, so no answer can have replaced the loading state yet.
    QVERIFY(m_body->findChild<QWidget *>(QStringLiteral("profileLoading")));
    QTRY_VERIFY(test::shownTexts(*m_body).contains(QStringLiteral("Détails du compte")));
    QVERIFY(shown<QWidget>(QStringLiteral("profileLoading")).isEmpty());
    const QStringList texts = test::shownTexts(*m_body);
    QVERIFY(texts.contains(QStringLiteral("Koné Awa")));
    QVERIFY(texts.contains(QStringLiteral("Étudiante · Abidjan")));
    QVERIFY(texts.contains(QStringLiteral("« Jouer juste »")));
}

void TestPlayerProfileBody::failedUserShowsRetry()
{
    m_f->server.setRoute("GET", kPlayerProfileBodyUser,
                         ScriptedResponse::json(404, R"({"message":"Utilisateur introuvable."})"));
    makeBody(1000);
    QTRY_VERIFY(!shown<ErrorState>().isEmpty());
    QVERIFY(test::shownTexts(*m_body).contains(QStringLiteral("Utilisateur introuvable.")));
    // The route has to work again before the button is pressed, because the press is what sends
    // the new request.
    m_f->server.setRoute("GET", kPlayerProfileBodyUser, ScriptedResponse::json(200, kUserJson));
    // Relies on the retry button being the last visible button of the page; the text comparison
    // below confirms it is the right one.
    auto *retry = shown<QPushButton>().constLast();
    QCOMPARE(retry->text(), QStringLiteral("Réessayer"));
    QTest::mouseClick(retry, Qt::LeftButton);
    QTRY_VERIFY(!shown<QWidget>(QStringLiteral("profileHero")).isEmpty());
    QVERIFY(shown<ErrorState>().isEmpty());
}

void TestPlayerProfileBody::twoColumnsFromNineHundredOfCardArea()
{
    auto *extra = new QLabel(QStringLiteral("extra"));
    extra->setObjectName(QStringLiteral("extraCard"));
    makeBody(1100, {extra});
    QTRY_VERIFY(m_body->cardAreaWidth() > 0);
    // Both position cards must exist before anything is measured, as they add to the height that
    // brings the scroll bar.
    QTRY_COMPARE(m_body->positionCards().size(), 2);
    // The cards scroll. The columns follow the width the area would have without the vertical
    // scroll bar: near the threshold the bar, which comes and goes with the height an
    // arrangement gives the cards, would otherwise make the two replace each other without end.
    m_body->resize(m_body->width(), 300);
    auto *page = m_body->findChild<QScrollArea *>(QStringLiteral("profilePage"));
    // The bar's width can only be measured once it takes up space, so this waits for it.
    QTRY_VERIFY(page->verticalScrollBar()->isVisible());
    // The maximum viewport size leaves the scroll bars out of account, while the viewport has
    // already lost the bar's width; the difference is what the bar takes.
    const int bar = page->maximumViewportSize().width() - page->viewport()->width();
    QVERIFY(bar > 0);
    // Puts the width without the bar exactly on the threshold. With a threshold of 900 and a bar
    // of 14, the visible area is 886 and 886 + 14 = 900 still gives two columns.
    setCardAreaWidth(PlayerProfileBody::kTwoColumnsFrom - bar);
    QVERIFY(m_body->isTwoColumns());
    // Several turns of the event loop: the arrangement stays as it is.
    for (int turn = 0; turn < 10; ++turn) {
        QCoreApplication::processEvents();
        QVERIFY(m_body->isTwoColumns());
    }
    // The width must not have drifted during those turns, or the steady arrangement would have
    // been seen at another width than the one meant.
    QCOMPARE(m_body->cardAreaWidth(), PlayerProfileBody::kTwoColumnsFrom - bar);
    QList<QWidget *> cards = m_body->cardsInOrder();
    // The left column starts where the right one does, and is narrower (5 shares to 6).
    QWidget *account = cards.at(0);
    QWidget *skills = cards.at(3);
    QCOMPARE(skills->objectName(), QStringLiteral("skillsCard"));
    // The cards may sit in different parents, so their positions are compared in the page's
    // coordinates.
    QCOMPARE(account->mapTo(m_body.get(), QPoint()).y(), skills->mapTo(m_body.get(), QPoint()).y());
    QVERIFY(account->width() < skills->width());
    QCOMPARE(shownObjectNames(cards),
             QStringList({"accountCard", "pos-11", "pos-13", "skillsCard", "techniquesCard", "physiquesCard",
                          "historyCard", "extraCard"}));

    // One pixel less is enough to fall back to one column. The order changes too: the skill cards
    // move ahead of the account and position cards.
    setCardAreaWidth(PlayerProfileBody::kTwoColumnsFrom - bar - 1);
    QVERIFY(!m_body->isTwoColumns());
    cards = m_body->cardsInOrder();
    QCOMPARE(shownObjectNames(cards),
             QStringList({"skillsCard", "techniquesCard", "physiquesCard", "accountCard", "pos-11", "pos-13",
                          "historyCard", "extraCard"}));
    // One under another, each as wide as the column.
    for (qsizetype i = 1; i < cards.size(); ++i) {
        // A strictly growing y rules out two cards side by side, which a comparison of names alone
        // would miss.
        QVERIFY(cards.at(i)->mapTo(m_body.get(), QPoint()).y() > cards.at(i - 1)->mapTo(m_body.get(), QPoint()).y());
        QCOMPARE(cards.at(i)->width(), cards.at(0)->width());
    }
    QVERIFY(extra->isVisibleTo(m_body.get()));
}

void TestPlayerProfileBody::heroActionsByWhoIsSignedIn_data()
{
    QTest::addColumn<QByteArray>("signedIn");
    QTest::addColumn<bool>("followAndMessages");
    // An empty value means that nobody signs in; the follow and messages buttons are shown even
    // then.
    QTest::newRow("nobody") << QByteArray() << true;
    QTest::newRow("another user") << kPlayerProfileBodyMember << true;
    QTest::newRow("the user shown") << kShown << false;
}

void TestPlayerProfileBody::heroActionsByWhoIsSignedIn()
{
    QFETCH(QByteArray, signedIn);
    QFETCH(bool, followAndMessages);
    // Signing in comes before the page is built, so the hero is made for the right account from
    // the start.
    if (!signedIn.isEmpty())
        m_f->signIn(signedIn);
    auto *action = new QPushButton(QStringLiteral("Modifier"));
    makeBody(1000, {}, {action});
    QTRY_VERIFY(!shown<QWidget>(QStringLiteral("profileHero")).isEmpty());
    QCOMPARE(!shown<FollowButton>().isEmpty(), followAndMessages);
    QCOMPARE(!shown<QPushButton>(QStringLiteral("messagesButton")).isEmpty(), followAndMessages);
    QVERIFY(action->isVisibleTo(m_body.get()));
    // The button was created without a parent, so this shows that the page has placed it in its
    // own line of actions.
    QCOMPARE(action->parentWidget()->objectName(), QStringLiteral("heroActions"));
    // The hero's action survives a reload of the page.
    QSignalSpy finished(m_body.get(), &PlayerProfileBody::refreshFinished);
    m_body->refresh();
    QTRY_COMPARE(finished.size(), 1);
    // If the reload had released the button along with an old hero, it would be destroyed here and
    // the check below could not pass by luck.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(action->isVisibleTo(m_body.get()));
}

void TestPlayerProfileBody::reloadBuildsAgainOnlyWhatChanged_data()
{
    QTest::addColumn<QString>("profession"); // as read again
    QTest::newRow("same user") << QStringLiteral("Étudiante");
    QTest::newRow("new profession") << QStringLiteral("Infirmière");
}

// A refresh that reads the same user keeps the hero and the account details as they were; a
// changed user shows its change.
void TestPlayerProfileBody::reloadBuildsAgainOnlyWhatChanged()
{
    QFETCH(QString, profession);
    makeBody(1000);
    // Waits for the statistics as well as the account card, so that a late first answer is not
    // mistaken for a change made by the refresh.
    QTRY_COMPARE(shown<QWidget>(QStringLiteral("heroStats")).size(), 1);
    QTRY_COMPARE(shown<QWidget>(QStringLiteral("accountCard")).size(), 1);
    // A QPointer turns null when its widget is destroyed, so a new widget placed at the same
    // address cannot pass for the old one.
    const QPointer<QWidget> hero = shown<QWidget>(QStringLiteral("profileHero")).value(0);
    // Follows a row inside the card rather than the card, because the card can stay while its rows
    // are replaced.
    const QPointer<QWidget> account = shown<QWidget>(QStringLiteral("accountCard")).value(0)->findChild<InfoRow *>();
    QVERIFY(hero && account);
    // Edits a copy of the answer. In the "same user" row the text is replaced by itself, so the
    // server sends identical bytes.
    m_f->server.setRoute("GET", kPlayerProfileBodyUser,
                         ScriptedResponse::json(200, QByteArray(kUserJson).replace("Étudiante", profession.toUtf8())));
    QSignalSpy finished(m_body.get(), &PlayerProfileBody::refreshFinished);
    m_body->refresh();
    QTRY_COMPARE(finished.size(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const bool same = profession == QStringLiteral("Étudiante");
    // For a changed user the old hero has been destroyed, so the pointer is null and differs from
    // the hero now shown.
    QCOMPARE(shown<QWidget>(QStringLiteral("profileHero")).value(0) == hero, same);
    QCOMPARE(shown<QWidget>(QStringLiteral("accountCard")).value(0)->findChild<InfoRow *>() == account, same);
    // Rows added to a shown card show on the next turn of the event loop.
    QTRY_VERIFY(test::shownTexts(*shown<QWidget>(QStringLiteral("accountCard")).value(0)).contains(profession));
}

void TestPlayerProfileBody::reloadKeepsUnchangedStatisticsAndHistory_data()
{
    QTest::addColumn<QByteArray>("stats");
    QTest::addColumn<int>("performances");
    QTest::addColumn<bool>("statsKept");
    QTest::addColumn<bool>("historyKept");
    QTest::newRow("nothing changed") << QByteArray(kStatsJson) << 10 << true << true;
    // Only the count of Fautes changes, from 2 to 3, so the statistics are built again and the
    // history has to stay.
    QTest::newRow("one more foul") << QByteArray(kStatsJson).replace(R"("Fautes":2)", R"("Fautes":3)") << 10 << false
                                   << true;
    // The eleventh evaluation lies beyond the eight listed, so the visible rows would read the
    // same; the history is still expected to be built again.
    QTest::newRow("a new evaluation") << QByteArray(kStatsJson) << 11 << true << false;
}

// A refresh keeps the cards of the statistics and the history as they are while what they
// show stays; each is built again alone when it changed.
void TestPlayerProfileBody::reloadKeepsUnchangedStatisticsAndHistory()
{
    QFETCH(QByteArray, stats);
    QFETCH(int, performances);
    QFETCH(bool, statsKept);
    QFETCH(bool, historyKept);
    makeBody(1000);
    QTRY_COMPARE(shown<QWidget>(QStringLiteral("historyRow")).size(), PlayerProfileBody::kHistoryLength);
    QTRY_COMPARE(shown<QWidget>(QStringLiteral("eventChips")).size(), 1);
    // One witness per part: the chips and the first group heading depend on the statistics, the
    // first row on the evaluations.
    const QPointer<QWidget> chips = shown<QWidget>(QStringLiteral("eventChips")).value(0);
    const QPointer<QWidget> technique = shown<QWidget>(QStringLiteral("groupHeading")).value(0);
    const QPointer<QWidget> firstRow = shown<QWidget>(QStringLiteral("historyRow")).value(0);
    m_f->server.setRoute("GET", kStats, ScriptedResponse::json(200, stats));
    m_f->server.setRoute("GET", kPerformances, ScriptedResponse::json(200, performancesJson(performances)));
    QSignalSpy finished(m_body.get(), &PlayerProfileBody::refreshFinished);
    m_body->refreshAction()->trigger();
    QTRY_COMPARE(finished.size(), 1);
    // The refresh signal is not relied on for the other two resources. Two requests each, the
    // first load and the refresh, and then providers that no longer load show that the new answers
    // are in.
    QTRY_COMPARE(m_f->server.requestsTo(kStats).size(), 2);
    QTRY_COMPARE(m_f->server.requestsTo(kPerformances).size(), 2);
    QTRY_VERIFY(!m_f->container.read(userStatsProvider(5)).isLoading());
    QTRY_VERIFY(!m_f->container.read(userPerformancesProvider(5)).isLoading());
    // Replaced widgets are only marked for deletion until this runs; without it the pointers would
    // still be set and everything would look kept.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(bool(chips), statsKept);
    QCOMPARE(bool(technique), statsKept);
    QCOMPARE(bool(firstRow), historyKept);
    // History rows built again come a row per turn of the event loop.
    QTRY_COMPARE(shown<QWidget>(QStringLiteral("historyRow")).size(), PlayerProfileBody::kHistoryLength);
}

void TestPlayerProfileBody::statisticsTilesOnlyWithStatistics()
{
    m_f->server.setRoute("GET", kStats, ScriptedResponse::json(500, R"({"message":"Statistiques indisponibles."})"));
    makeBody(1000);
    // The failure shows inside a card with the server's message, and the hero simply has no tiles.
    QTRY_VERIFY(!shown<QLabel>(QStringLiteral("cardError")).isEmpty());
    QVERIFY(shown<QWidget>(QStringLiteral("heroStats")).isEmpty());
    QCOMPARE(shown<QLabel>(QStringLiteral("cardError")).first()->text(), QStringLiteral("Statistiques indisponibles."));
    // The rest of the page stays usable.
    QTRY_VERIFY(!shown<QWidget>(QStringLiteral("historyRow")).isEmpty());

    m_f->server.setRoute("GET", kStats, ScriptedResponse::json(200, kStatsJson));
    m_body->refresh();
    QTRY_COMPARE(shown<QWidget>(QStringLiteral("heroStats")).size(), 1);
    const QStringList hero = test::shownTexts(*shown<QWidget>(QStringLiteral("heroStats")).first());
    // Each tile gives its value before its label: total_matches, total_goals, then teams_count.
    QCOMPARE(hero, QStringList({"6", "Matchs", "4", "Buts", "2", "Équipes"}));
}

void TestPlayerProfileBody::userWithoutTeamShowsTheSentence()
{
    m_f->server.setRoute("GET", kPlayerProfileBodyUser, ScriptedResponse::json(200, kNoTeamJson));
    makeBody(1000);
    QTRY_VERIFY(!shown<QWidget>(QStringLiteral("profileHero")).isEmpty());
    // Read once the hero is shown, so the list is empty because the user has no team and not
    // because the user is still loading.
    QVERIFY(m_body->positionCards().isEmpty());
    QTRY_VERIFY(
        test::shownTexts(*m_body).contains(QStringLiteral("Ce membre n'appartient à aucune équipe pour le moment.")));
}

void TestPlayerProfileBody::eventChipsByCountTiesInServerOrder()
{
    makeBody(1000);
    QTRY_COMPARE(chipLabels().size(), 4);
    // Sorting by name would put "Buts Marqués" before "Cartons Jaunes", so this also shows that
    // the order of the keys in the answer survives the reading of the JSON.
    QCOMPARE(chipLabels(), QStringList({"Cartons Jaunes=5", "Buts Marqués=5", "Fautes=2", "Corners=1"}));
}

void TestPlayerProfileBody::eventsByCount_data()
{
    using Events = QList<QPair<QString, qint64>>;
    QTest::addColumn<Events>("events");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("none") << Events{} << QStringList{};
    // Counts 1, 3, 1, 3 give b and d first, then a and c: each pair stays in the order it came in.
    QTest::newRow("ties keep their order")
        << Events{{"a", 1}, {"b", 3}, {"c", 1}, {"d", 3}} << QStringList{"b", "d", "a", "c"};
    // An event counted zero times is moved to the end, not dropped.
    QTest::newRow("zero last") << Events{{"a", 0}, {"b", 2}} << QStringList{"b", "a"};
}

void TestPlayerProfileBody::eventsByCount()
{
    using Events = QList<QPair<QString, qint64>>;
    // The alias is needed because the comma in QPair<QString, qint64> would split the macro's
    // arguments. The type must also be the one given to addColumn.
    QFETCH(Events, events);
    QFETCH(QStringList, expected);
    QStringList labels;
    for (const auto &entry : PlayerProfileBody::eventsByCount(events))
        labels.append(entry.first);
    QCOMPARE(labels, expected);
}

void TestPlayerProfileBody::skillGroupsInTaxonomyOrder()
{
    // Every skill gets the type that skillGroups is asked for below, so only the label decides
    // where it goes.
    const auto skill = [](const QString &name, std::optional<QString> group) {
        Skill s;
        s.performance = name;
        s.categorie = std::move(group);
        s.type = QStringLiteral("Physiques");
        return s;
    };
    // Physiques: STA, DEF, SPD, TEC, POW; a label not in the list ranks after them, a skill
    // without a label goes to "Autres"; equal ranks keep their first appearance.
    const QList<Skill> skills{skill("a", std::nullopt),
                              skill("b", QStringLiteral("POW (Power)")),
                              skill("c", QStringLiteral("GK (Gardien)")),
                              skill("d", QStringLiteral("STA (Stamina)")),
                              skill("e", QStringLiteral("POW (Power)")),
                              skill("f", QStringLiteral("STA (Endurance)"))};
    QStringList order;
    QStringList members;
    for (const auto &[label, group] : PlayerProfileBody::skillGroups(skills, QStringLiteral("Physiques"))) {
        order.append(label);
        QStringList names;
        for (const Skill &s : group)
            names.append(s.performance);
        members.append(names.join(QLatin1Char(',')));
    }
    // The whole label counts, not its prefix: "STA (Endurance)" is unknown and ranks after the
    // list. The three groups outside the list share a rank and follow the first appearance of a, c
    // and f.
    QCOMPARE(order, QStringList({"STA (Stamina)", "POW (Power)", "Autres", "GK (Gardien)", "STA (Endurance)"}));
    // Runs parallel to the order above; b and e share a label and keep their order inside the
    // group.
    QCOMPARE(members, QStringList({"d", "b,e", "a", "c", "f"}));
}

void TestPlayerProfileBody::historyListsTheFirstEight()
{
    makeBody(1000);
    QTRY_COMPARE(shown<QWidget>(QStringLiteral("historyRow")).size(), PlayerProfileBody::kHistoryLength);
    QWidget *first = shown<QWidget>(QStringLiteral("historyRow")).first();
    // The first evaluation is worth 72.5 and is shown rounded up to a whole number.
    QCOMPARE(first->findChild<QLabel *>(QStringLiteral("historyValue"))->text(), QStringLiteral("73"));
    QCOMPARE(first->findChild<QLabel *>(QStringLiteral("historySubtitle"))->text(),
             QStringLiteral("Techniques · 5 mars 2024"));
    // With ten evaluations served and eight listed, Skill 9 is the first one left out.
    QVERIFY(!test::shownTexts(*m_body).contains(QStringLiteral("Skill 9")));

    // A list that empties on reload has to give way to the sentence, not leave the old rows
    // standing.
    m_f->server.setRoute("GET", kPerformances, ScriptedResponse::json(200, R"({"data":[]})"));
    m_body->refresh();
    QTRY_VERIFY(!shown<QLabel>(QStringLiteral("noHistory")).isEmpty());
    QCOMPARE(shown<QLabel>(QStringLiteral("noHistory")).first()->text(), QStringLiteral("Aucune évaluation."));
}

void TestPlayerProfileBody::historyWithoutEvaluation_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("an empty list") << QByteArray(R"({"data":[]})");
    // A null or missing list counts as no evaluation, so the page shows the same sentence as for
    // an empty one and no error.
    QTest::newRow("a null list") << QByteArray(R"({"data":null,"last_page":1})");
    QTest::newRow("no list") << QByteArray(R"({"current_page":1})");
}

void TestPlayerProfileBody::historyWithoutEvaluation()
{
    QFETCH(QByteArray, answer);
    m_f->server.setRoute("GET", kPerformances, ScriptedResponse::json(200, answer));
    makeBody(1000);
    QTRY_VERIFY(!shown<QLabel>(QStringLiteral("noHistory")).isEmpty());
    QCOMPARE(shown<QLabel>(QStringLiteral("noHistory")).first()->text(), QStringLiteral("Aucune évaluation."));
    QVERIFY(shown<QWidget>(QStringLiteral("historyRow")).isEmpty());
}

void TestPlayerProfileBody::editableOnlyForTheTeamsOwner_data()
{
    QTest::addColumn<QByteArray>("signedIn");
    QTest::addColumn<QList<bool>>("editable");
    // Team 3 is led by user 2, team 4 by user 9.
    QTest::newRow("owner of team 3") << kPlayerProfileBodyMember << QList<bool>{true, false};
    // Editing follows from leading the team; the administrator flag gives no right to it here.
    QTest::newRow("administrator") << kAdministrator << QList<bool>{false, false};
    // Users cannot edit their own positions unless they lead the team concerned.
    QTest::newRow("the user shown") << kShown << QList<bool>{false, false};
}

void TestPlayerProfileBody::editableOnlyForTheTeamsOwner()
{
    QFETCH(QByteArray, signedIn);
    QFETCH(QList<bool>, editable);
    m_f->signIn(signedIn);
    makeBody(1000);
    QTRY_COMPARE(m_body->positionCards().size(), 2);
    // The cached teams are still loading: every card is read-only.
    for (PositionCard *card : m_body->positionCards())
        QVERIFY(!card->canEdit());
    // Makes sure the page is listening to the feed before the teams are added.
    QTRY_VERIFY(m_teams->hasListener());
    m_teams->add({test::cachedTeam(3, 2), test::cachedTeam(4, 9)});
    // Read without waiting: the cards are expected to change while the teams are being added. The
    // flags follow the cards' order, team 3 and then team 4.
    QList<bool> now;
    for (PositionCard *card : m_body->positionCards())
        now.append(card->canEdit());
    QCOMPARE(now, editable);
    // The save button must be visible exactly when the card can be edited. The test for an empty
    // list comes first so that a card without the button is never dereferenced.
    for (PositionCard *card : m_body->positionCards())
        QCOMPARE(!card->findChildren<QPushButton *>(QStringLiteral("savePosition")).isEmpty() &&
                     card->findChild<QPushButton *>(QStringLiteral("savePosition"))->isVisibleTo(card),
                 card->canEdit());
}

void TestPlayerProfileBody::cardsKeepTypedValuesAcrossReloads()
{
    m_f->signIn(kPlayerProfileBodyMember);
    makeBody(1000);
    QTRY_COMPARE(m_body->positionCards().size(), 2);
    PositionCard *card = m_body->positionCards().first();
    // The nationality is the last line edit of the card, which the check of the form below
    // confirms. No cached team is added in this test; setText works from code whether or not the
    // user could type there.
    auto *nationality = card->findChildren<QLineEdit *>().last();
    nationality->setText(QStringLiteral("Malienne"));
    // The team's name changes so that the reload really brings a different position; an identical
    // answer could leave the card untouched and prove nothing.
    m_f->server.setRoute("GET", kPlayerProfileBodyUser,
                         ScriptedResponse::json(200, QByteArray(kUserJson).replace("AS Lagune", "AS Lagune FC")));
    QSignalSpy finished(m_body.get(), &PlayerProfileBody::refreshFinished);
    m_body->refresh();
    QTRY_COMPARE(finished.size(), 1);
    // The same card object must remain: it takes the new position but keeps the value typed and
    // not saved.
    QCOMPARE(m_body->positionCards().first(), card);
    QCOMPARE(card->form().nationalite, QStringLiteral("Malienne"));
    QCOMPARE(card->position().teamName, QStringLiteral("AS Lagune FC"));
}

void TestPlayerProfileBody::savingAPositionKeepsTheScroll_data()
{
    QTest::addColumn<int>("width");
    // The two widths lie on either side of the two-column threshold, because a reload can shift
    // the cards differently in each arrangement.
    QTest::newRow("one column") << 800;
    QTest::newRow("two columns") << 1300;
}

// The page reloads the user after a save: the card saved stays where it was on screen.
void TestPlayerProfileBody::savingAPositionKeepsTheScroll()
{
    QFETCH(int, width);
    m_f->signIn(kPlayerProfileBodyMember);
    // The save is a POST to the team's members, and the same path also answers a GET, here with an
    // empty list.
    m_f->server.setRoute("POST", QStringLiteral("/api/teams/3/members"),
                         ScriptedResponse::json(200, R"({"message":"Membre mis à jour."})"));
    m_f->server.setRoute("GET", QStringLiteral("/api/teams/3/members"), ScriptedResponse::json(200, "[]"));
    makeBody(width);
    // A low page guarantees something to scroll, without which keeping the scroll could not be
    // tested.
    m_body->resize(width, 500);
    QTRY_COMPARE(m_body->positionCards().size(), 2);
    QTRY_VERIFY(m_teams->hasListener());
    // Team 3 alone is enough: it makes the first card editable for user 2.
    m_teams->add({test::cachedTeam(3, 2)});
    PositionCard *card = m_body->positionCards().first();
    QTRY_VERIFY(card->canEdit());
    // The hero has to be complete before positions are noted, since a button added later could
    // push the cards down.
    QTRY_COMPARE(shown<FollowButton>().size(), 1);
    auto *save = card->findChild<QPushButton *>(QStringLiteral("savePosition"));
    auto *page = m_body->findChild<QScrollArea *>(QStringLiteral("profilePage"));
    QTRY_VERIFY(page->verticalScrollBar()->maximum() > 0);
    // Lets the layouts of the first load settle, so that a later shift can only come from the
    // save.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    page->ensureWidgetVisible(save);
    const int scrolled = page->verticalScrollBar()->value();
    // At zero the position would be kept even by a page that jumps back to the top, and the test
    // would prove nothing.
    QVERIFY(scrolled > 0);
    // Mapped to the page and not to the scrolled content, so the point includes the scroll offset
    // and tells where the button is seen.
    const QPoint onScreen = save->mapTo(m_body.get(), QPoint(0, 0));

    QTest::mouseClick(save, Qt::LeftButton);
    // The second request is the reload caused by the save; the next two waits see it through until
    // the button can be pressed again.
    QTRY_COMPARE(m_f->server.requestsTo(kPlayerProfileBodyUser).size(), 2);
    QTRY_VERIFY(!m_f->container.read(userDetailProvider(5)).isLoading());
    QTRY_VERIFY(save->isEnabled());
    // Waits, because the layout may need a few turns after the reload to come to rest; the scroll
    // value must then be the same as well.
    QTRY_COMPARE(save->mapTo(m_body.get(), QPoint(0, 0)), onScreen);
    QCOMPARE(page->verticalScrollBar()->value(), scrolled);
    // The button pressed keeps the focus.
    QCOMPARE(QApplication::focusWidget(), save);
}

// The follow and messages buttons of another user's profile share the middle of their line.
void TestPlayerProfileBody::heroActionsShareTheirLine()
{
    m_f->signIn(kPlayerProfileBodyMember);
    makeBody(1000);
    QTRY_COMPARE(shown<QPushButton>(QStringLiteral("messagesButton")).size(), 1);
    QTRY_COMPARE(shown<FollowButton>().size(), 1);
    QCoreApplication::processEvents();
    // Gives the vertical middle in the page's coordinates, so that buttons with different parents
    // and heights can be compared.
    const auto middle = [this](const QWidget *widget) {
        return widget->mapTo(m_body.get(), QPoint(0, 0)).y() + widget->height() / 2;
    };
    // One pixel is allowed because halving an odd height rounds down: heights of 40 and 35 give 20
    // and 17, not 17.5.
    QVERIFY(qAbs(middle(shown<FollowButton>().first()) -
                 middle(shown<QPushButton>(QStringLiteral("messagesButton")).first())) <= 1);
}

void TestPlayerProfileBody::messagesOpensThePrivateChat()
{
    makeBody(1000);
    QTRY_COMPARE(shown<QPushButton>(QStringLiteral("messagesButton")).size(), 1);
    // A tonal button beside the follow button.
    QCOMPARE(shown<ui::Button>(QStringLiteral("messagesButton")).first()->kind(), ui::Button::Kind::Tonal);
    QTest::mouseClick(shown<QPushButton>(QStringLiteral("messagesButton")).first(), Qt::LeftButton);
    // Compared right after the click, so the route must change while the click is handled. The
    // last part of the path is the id of the user shown, and nobody needs to be signed in.
    QCOMPARE(m_f->router->location(), QStringLiteral("/messaging/private/5"));
}

void TestPlayerProfileBody::refreshLoadsTheThreeResourcesAgain()
{
    makeBody(1000);
    QTRY_COMPARE(shown<QWidget>(QStringLiteral("historyRow")).size(), PlayerProfileBody::kHistoryLength);
    // The first load has to be counted before the refresh starts, or the totals of two below could
    // not be told apart from it.
    QTRY_COMPARE(m_f->server.requestsTo(kStats).size(), 1);
    QSignalSpy finished(m_body.get(), &PlayerProfileBody::refreshFinished);
    m_body->refreshAction()->trigger();
    QTRY_COMPARE(finished.size(), 1);
    QTRY_COMPARE(m_f->server.requestsTo(kStats).size(), 2);
    // Two requests per resource: one from the first load and one from the refresh.
    QTRY_COMPARE(m_f->server.requestsTo(kPerformances).size(), 2);
    QCOMPARE(m_f->server.requestsTo(kPlayerProfileBodyUser).size(), 2);

    // A failed reload of the user is no failure of the refresh: the page shows its error.
    m_f->server.setRoute("GET", kPlayerProfileBodyUser, ScriptedResponse::json(500, R"({"message":"Panne."})"));
    // The spy keeps counting, so a size of two means that this refresh finished as well, although
    // the user could not be read.
    m_body->refresh();
    QTRY_COMPARE(finished.size(), 2);
    QTRY_VERIFY(!shown<ErrorState>().isEmpty());
}

void TestPlayerProfileBody::screenTitleFollowsTheUser()
{
    // Before the answer the title is the general one; afterwards it is the family name followed by
    // the first names.
    PlayerProfileScreen screen(m_f->container, 5);
    QCOMPARE(screen.title(), QStringLiteral("Profil"));
    screen.resize(1000, 800);
    screen.show();
    QTRY_COMPARE(screen.title(), QStringLiteral("Koné Awa"));
}

// Not a check: with KELZA_SHOTS set to a folder, writes the page at three widths in both
// themes there, for a person to look at.
void TestPlayerProfileBody::screenshots()
{
    const QString folder = qEnvironmentVariable("KELZA_SHOTS");
    // Skips instead of passing, so that a run without the folder does not look as if pictures had
    // been made.
    if (folder.isEmpty())
        QSKIP("KELZA_SHOTS is not set");
    m_f->signIn(kPlayerProfileBodyMember);
    // Richer statistics than the default: several groups per type, and one skill without a
    // category.
    m_f->server.setRoute("GET", kStats, ScriptedResponse::json(200, R"x({"total_goals":4,"total_matches":6,
        "teams_count":2,"events_by_type":{"Fautes":2,"Cartons Jaunes":5,"Buts Marqués":5,"Corners":1},
        "skills":[{"performance":"Précision de tir","valeur":82,"categorie":"OFF (Offensive)","type":"Techniques"},
                  {"performance":"Tête","valeur":64,"categorie":"DEF (Défensive)","type":"Techniques"},
                  {"performance":"Contrôle de balle","valeur":71.5,"categorie":"TEC (Téchnique)","type":"Techniques"},
                  {"performance":"Endurance","valeur":58,"categorie":"STA (Stamina)","type":"Physiques"},
                  {"performance":"Force musculaire","valeur":47,"categorie":"POW (Power)","type":"Physiques"},
                  {"performance":"Vitesse maximale","valeur":90,"categorie":"SPD (Speed)","type":"Physiques"},
                  {"performance":"Souplesse","valeur":28,"type":"Physiques"}]})x"));
    m_f->server.setRoute("GET", QStringLiteral("/api/teams/3"),
                         ScriptedResponse::json(200, R"({"id":3,"id_utilisateur":2,"nom":"AS Lagune",
                             "statistics":{"wins":7,"draws":2,"defeats":3}})"));
    for (const bool dark : {false, true}) {
        // The theme changes at once, so that no picture catches it halfway between the two.
        ui::ThemeManager().setTheme(dark ? AppTheme::darkTheme() : AppTheme::lightTheme(),
                                    ui::ThemeManager::Transition::Immediate);
        for (const int width : {600, 800, 1300}) {
            // A new screen is built for each width, all on the same container, so the later ones
            // can start from data already read.
            PlayerProfileScreen screen(m_f->container, 5);
            // The great height lets more of the page into the picture, which holds only what fits
            // the screen without scrolling.
            screen.resize(width, 2400);
            screen.show();
            QTRY_VERIFY(!screen.findChildren<QWidget *>(QStringLiteral("historyRow")).isEmpty());
            m_teams->add({test::cachedTeam(3, 2)});
            // History rows come one per turn and the added team changes a card, so a few turns
            // pass before the picture is taken.
            for (int i = 0; i < 20; ++i)
                QCoreApplication::processEvents();
            // Width and theme make up the name, as in profile-600-light.png, so the six pictures
            // do not overwrite each other.
            screen.grab().save(
                QDir(folder).filePath(QStringLiteral("profile-%1-%2.png")
                                          .arg(width)
                                          .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"))));
        }
    }
    // The theme outlives the screens built here, so it is set back to light for whatever runs next
    // in this process.
    ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
}

KELZA_TEST_MAIN(TestPlayerProfileBody)
#include "tst_player_profile_body.moc"
