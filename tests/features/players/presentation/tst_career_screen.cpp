/*
 * Drives the career screen against a scripted loopback server and checks what it shows and opens.
 * The subtitle tests only parse a record and call a static function, so they need neither server
 * nor screen. The others go through start(), which sets the three replies for a user, waits until
 * the sign-in is settled and shows the screen. They then wait for the rows to appear, act on them,
 * and compare the requests the server received and the locations gathered in m_opened. The last
 * test also swaps the replies halfway to see which widgets survive a reload.
 */
#include "../../home/presentation/shell_fixture.h"

#include "features/players/application/players_providers.h"
#include "features/players/presentation/career_screen.h"
#include "features/players/presentation/widgets/career_steps.h"
#include "platform/json/json_codec.h"
#include "platform/ui/button.h"
#include "platform/ui/refresh_action.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/status_badge.h"
#include "support/people_widgets_fixture.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

using namespace kelza;
using kelza::test::ScriptedResponse;
using kelza::test::Session;
using kelza::test::ShellFixture;

namespace {

// start() serves this record under whatever id the test asks for, so the id inside it stays 7 even
// when it answers for user 2 or user 0.
const QByteArray kUser = R"({"id":7,"nom":"Koné","prenoms":"Awa",
    "positions":[{"id":1,"id_utilisateur":7,"poste":"Attaquant","statut":1}]})";

// One membership for each case: a team without statut, which counts as active, a team with statut
// 0, and a post with no team at all. Tests rely on this order and on the exact text, which some of
// them edit by replacing parts of it.
const QByteArray kPositions = R"([
    {"id":1,"id_utilisateur":7,"id_equipe":5,"poste":"Attaquant","categorie":"Senior",
     "created_at":"2024-03-05","team":{"nom":"AS Lagune","logo":null}},
    {"id":2,"id_utilisateur":7,"id_equipe":6,"poste":"Remplaçant","statut":0,"team":{"nom":"US Plateau"}},
    {"id":3,"id_utilisateur":7,"poste":"Président du Club","statut":1}])";

// The first event has a match and a team, the second is cancelled by statut 0, and the third has
// neither match nor team. The minute comes once as a string and once as a number, and both forms
// must be read.
const QByteArray kStatistics = R"({"total_goals":1,"recent_events":[
    {"id":10,"id_match":9,"jeu":"Buts Marqués","temps":"12","statut":1,"team":{"nom":"AS Lagune"}},
    {"id":11,"id_match":9,"jeu":"Cartons Jaunes","temps":"30","statut":0},
    {"id":12,"jeu":"Fautes","temps":45,"created_at":"2024-03-05"}]})";

// The list is not empty here, yet nothing in it may be shown, so the card has to fall back to its
// empty text after filtering.
const QByteArray kOnlyCancelled = R"({"recent_events":[{"id":11,"id_match":9,"jeu":"Fautes","statut":0}]})";

QString userPath(qint64 id, const QString &tail = {})
{
    return QStringLiteral("/api/users/") + QString::number(id) + tail;
}

} // namespace

// The fixture and the screen live for one test row: start() builds them and cleanup() drops them,
// so no request count or opened location carries over into the next row.
class TestCareerScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::preparePeopleWidgets(); }
    void cleanup();

    void teamSubtitles_data();
    void teamSubtitles();
    void eventSubtitles_data();
    void eventSubtitles();
    void profileButtonOnlyForAGivenId_data();
    void profileButtonOnlyForAGivenId();
    void signedOutCareerAsksForUserZero();
    void teamsShowInactiveAndOpenOnlyWithATeam();
    void cancelledEventsHiddenAndMatchOnlyWithAnId();
    void emptyTexts();
    void sideBySideFromTheBreakpoint();
    void refreshReloadsTheCardsNotTheHeader();
    void failedPositionsStayInTheirCard();
    void recordsOfOneIdEachShow();
    void reloadRebuildsOnlyWhatChanged_data();
    void reloadRebuildsOnlyWhatChanged();

private:
    // `id` is what the screen is given, and may be empty to mean the signed-in user; `servedId` is
    // the user whose routes are answered. They must agree on the user finally shown, so a test
    // without an id passes the session's own id, 2 for the member and 0 when signed out.
    void start(Session session, std::optional<qint64> id, qint64 servedId = 7,
               ScriptedResponse positions = ScriptedResponse::json(200, kPositions),
               ScriptedResponse statistics = ScriptedResponse::json(200, kStatistics));
    // Keeps only the widgets that are not hidden inside the screen, as findChildren also returns
    // hidden ones. The result follows the order of the child tree, which is why tests can address
    // rows by index.
    template<typename W>
    QList<W *> shown(const QString &name = {}) const
    {
        QList<W *> widgets;
        for (W *widget : m_screen->findChildren<W *>(name))
            if (widget->isVisibleTo(m_screen.get()))
                widgets.append(widget);
        return widgets;
    }
    bool showsText(const QString &text) const { return test::shownTexts(*m_screen).contains(text); }

    std::unique_ptr<ShellFixture> m_f;
    std::unique_ptr<CareerScreen> m_screen;
    QStringList m_opened;
};

void TestCareerScreen::cleanup()
{
    // The screen was built on the fixture's container, so it goes before the fixture does.
    m_screen.reset();
    m_f.reset();
    m_opened.clear();
}

void TestCareerScreen::start(Session session, std::optional<qint64> id, qint64 servedId, ScriptedResponse positions,
                             ScriptedResponse statistics)
{
    m_f = std::make_unique<ShellFixture>(session);
    // The routes are in place before the screen exists, because showing a user starts the
    // requests.
    m_f->server.setRoute("GET", userPath(servedId), ScriptedResponse::json(200, kUser));
    m_f->server.setRoute("GET", userPath(servedId, u"/positions"_qs), std::move(positions));
    m_f->server.setRoute("GET", userPath(servedId, u"/statistics"_qs), std::move(statistics));
    // With the sign-in settled first, a screen without an id knows at once whose career to show,
    // and a test can compare userId() right after start().
    QTRY_VERIFY(m_f->status() != SignInStatus::unknown);
    // Navigation is replaced by a recorder: a press adds its location to m_opened, in order, and
    // no page changes.
    m_screen = std::make_unique<CareerScreen>(m_f->container, id,
                                              [this](const QString &location) { m_opened.append(location); });
    m_screen->resize(700, 900);
    m_screen->show();
}

void TestCareerScreen::teamSubtitles_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("subtitle");
    QTest::newRow("all parts")
        << QByteArray(R"({"id_equipe":5,"poste":"Attaquant","categorie":"Senior","created_at":"2024-03-05"})")
        << u"Attaquant · Senior · depuis le 5 mars 2024"_qs;
    // Without a team the post is the step's title.
    QTest::newRow("post without a team") << QByteArray(R"({"poste":"Président d'honneur","created_at":"2024-03-05"})")
                                         << u"depuis le 5 mars 2024"_qs;
    QTest::newRow("category only") << QByteArray(R"({"categorie":"Cadet"})") << u"Cadet"_qs;
    QTest::newRow("date only") << QByteArray(R"({"created_at":"2023-12-01"})") << u"depuis le 1 décembre 2023"_qs;
    QTest::newRow("empty texts are absent") << QByteArray(R"({"poste":"","categorie":""})") << QString();
}

void TestCareerScreen::teamSubtitles()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, subtitle);
    // The record takes the same path as a server reply, from JSON text through fromJson, so absent
    // fields are absent here exactly as they would be in the app.
    QCOMPARE(TeamStep::subtitleOf(PlayerPosition::fromJson(json::parseJson(json).as_object())), subtitle);
}

void TestCareerScreen::eventSubtitles_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("subtitle");
    // The numeric 45 becomes 45' and the date follows after the separator; without a team, no
    // separator is left at the front.
    QTest::newRow("minute and date, no team")
        << QByteArray(R"({"jeu":"Fautes","temps":45,"created_at":"2024-03-05"})") << u"45' · 5 mars 2024"_qs;
    QTest::newRow("team and minute") << QByteArray(R"({"jeu":"Corners","temps":"12","team":{"nom":"AS Lagune"}})")
                                     << u"AS Lagune · 12'"_qs;
    QTest::newRow("nothing") << QByteArray(R"({"jeu":"Corners"})") << QString();
}

void TestCareerScreen::eventSubtitles()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, subtitle);
    QCOMPARE(EventStep::subtitleOf(GameEventItem::fromJson(json::parseJson(json).as_object())), subtitle);
}

void TestCareerScreen::profileButtonOnlyForAGivenId_data()
{
    QTest::addColumn<std::optional<qint64>>("id");
    QTest::addColumn<qint64>("shownId");
    QTest::addColumn<bool>("profileButton");
    // The member fixture signs in user 2.
    QTest::newRow("own career") << std::optional<qint64>() << qint64(2) << false;
    QTest::newRow("another user's career") << std::optional<qint64>(7) << qint64(7) << true;
    QTest::newRow("own id given") << std::optional<qint64>(2) << qint64(2) << true;
}

void TestCareerScreen::profileButtonOnlyForAGivenId()
{
    QFETCH(std::optional<qint64>, id);
    QFETCH(qint64, shownId);
    QFETCH(bool, profileButton);
    start(Session::member, id, shownId);
    // Without a given id the screen falls back to the signed-in user, so the first row expects 2
    // although nobody passed it.
    QCOMPARE(m_screen->userId(), shownId);
    QTRY_VERIFY(showsText(u"Koné Awa"_qs));
    // The main post under the name.
    QVERIFY(showsText(u"Attaquant"_qs));
    const QList<ui::Button *> buttons = shown<ui::Button>(u"profileButton"_qs);
    QCOMPARE(buttons.size(), profileButton ? 1 : 0);
    if (!profileButton)
        return;
    QCOMPARE(buttons.first()->toolTip(), u"Voir le profil"_qs);
    QTest::mouseClick(buttons.first(), Qt::LeftButton);
    // The location carries the id of the record served, which is 7 in both rows that get here,
    // even in the row where the screen was asked for user 2.
    QCOMPARE(m_opened, QStringList{u"/users/7"_qs});
}

void TestCareerScreen::signedOutCareerAsksForUserZero()
{
    // With nobody signed in and no id given, the screen uses 0 as the user id and still sends its
    // three requests, each one time.
    start(Session::none, std::nullopt, 0);
    QCOMPARE(m_screen->userId(), 0);
    QTRY_COMPARE(m_f->server.requestsTo(userPath(0)).size(), 1);
    QTRY_COMPARE(m_f->server.requestsTo(userPath(0, u"/positions"_qs)).size(), 1);
    QTRY_COMPARE(m_f->server.requestsTo(userPath(0, u"/statistics"_qs)).size(), 1);
}

void TestCareerScreen::teamsShowInactiveAndOpenOnlyWithATeam()
{
    start(Session::member, 7);
    QTRY_COMPARE(shown<TeamStep>().size(), 3);
    const QList<TeamStep *> steps = shown<TeamStep>();
    QCOMPARE(steps.at(0)->title(), u"AS Lagune"_qs);
    // A post held outside any team shows the post, not a made-up team.
    QCOMPARE(steps.at(2)->title(), u"Président du Club"_qs);
    // The avatar stands for the team, so the step without a team must not have one, while the
    // first step has one even though its logo is null.
    QVERIFY(!steps.at(2)->findChild<AppAvatar *>());
    QVERIFY(steps.at(0)->findChild<AppAvatar *>());
    // Only the membership of statut 0 is inactive; one without statut is active.
    QList<bool> inactive;
    // The badge appears only on inactive memberships, so having one is read as being inactive; the
    // three records give false, true, false.
    for (TeamStep *step : steps)
        inactive.append(!step->findChildren<StatusBadge *>().isEmpty());
    QCOMPARE(inactive, (QList<bool>{false, true, false}));
    QCOMPARE(steps.at(1)->findChild<StatusBadge *>()->label(), u"Inactif"_qs);
    QVERIFY(steps.at(0)->isPressable());
    QVERIFY(!steps.at(2)->isPressable());
    // A click on a row without a team must leave no trace. This is checked before the presses that
    // do open something, while m_opened is still empty.
    QTest::mouseClick(steps.at(2), Qt::LeftButton);
    QVERIFY(m_opened.isEmpty());
    QTest::mouseClick(steps.at(0), Qt::LeftButton);
    // The second row is opened from the keyboard, which shows that a row can take the focus and
    // that Return acts like a click. The inactive membership still opens its team.
    steps.at(1)->setFocus();
    QTest::keyClick(steps.at(1), Qt::Key_Return);
    QCOMPARE(m_opened, (QStringList{u"/teams/5"_qs, u"/teams/6"_qs}));
}

void TestCareerScreen::cancelledEventsHiddenAndMatchOnlyWithAnId()
{
    start(Session::member, 7);
    // Three events are served and the cancelled one is dropped, so two remain and the row at index
    // 1 is the third record.
    QTRY_COMPARE(shown<EventStep>().size(), 2);
    const QList<EventStep *> events = shown<EventStep>();
    QCOMPARE(events.at(0)->title(), u"Buts Marqués"_qs);
    QCOMPARE(events.at(1)->title(), u"Fautes"_qs);
    QCOMPARE(events.at(1)->subtitle(), u"45' · 5 mars 2024"_qs);
    // The record has no id_match, so there is nothing to open and the row has no button at all,
    // not a disabled one.
    QVERIFY(!events.at(1)->matchButton());
    QVERIFY(!showsText(u"Cartons Jaunes"_qs));
    QCOMPARE(events.at(0)->matchButton()->text(), u"Voir le match"_qs);
    QTest::mouseClick(events.at(0)->matchButton(), Qt::LeftButton);
    QCOMPARE(m_opened, QStringList{u"/matches/9"_qs});
}

void TestCareerScreen::emptyTexts()
{
    start(Session::member, 7, 7, ScriptedResponse::json(200, "[]"), ScriptedResponse::json(200, kOnlyCancelled));
    QTRY_VERIFY(showsText(u"Aucune équipe pour l'instant."_qs));
    QTRY_VERIFY(showsText(u"Aucun fait de jeu enregistré."_qs));
    QVERIFY(shown<EventStep>().isEmpty());
}

void TestCareerScreen::sideBySideFromTheBreakpoint()
{
    start(Session::member, 7);
    QTRY_COMPARE(shown<EventStep>().size(), 2);
    for (const int width : {CareerScreen::kSideBySideFrom, CareerScreen::kSideBySideFrom - 1}) {
        // The cards are narrower or wider than the screen by an amount the test does not assume,
        // so it adds the missing difference: with a screen of 700 and cards of 660, a wanted 900
        // resizes the screen to 940. It repeats up to four times, as a new layout can change that
        // difference, and the check below fails if the width was not reached.
        for (int i = 0; i < 4 && m_screen->cardsWidth() != width; ++i) {
            m_screen->resize(m_screen->width() + width - m_screen->cardsWidth(), m_screen->height());
            QCoreApplication::processEvents();
        }
        QCOMPARE(m_screen->cardsWidth(), width);
        const bool sideBySide = width >= CareerScreen::kSideBySideFrom;
        QCOMPARE(m_screen->isSideBySide(), sideBySide);
        auto *teams = m_screen->findChild<QWidget *>(u"teamsCard"_qs);
        auto *events = m_screen->findChild<QWidget *>(u"eventsCard"_qs);
        // Equal tops mean one row and different tops mean two, so one comparison serves both
        // widths. It waits because the cards may be moved only when the layout next runs.
        QTRY_COMPARE(teams->y() == events->y(), sideBySide);
        if (sideBySide) {
            // An odd number of pixels cannot be halved evenly, hence the tolerance of one.
            QVERIFY(qAbs(teams->width() - events->width()) <= 1);
            QVERIFY(events->x() > teams->x());
        } else {
            QCOMPARE(teams->width(), width);
            QVERIFY(events->y() > teams->y());
        }
    }
}

void TestCareerScreen::refreshReloadsTheCardsNotTheHeader()
{
    start(Session::member, 7);
    QTRY_COMPARE(shown<EventStep>().size(), 2);
    QTRY_COMPARE(shown<TeamStep>().size(), 3);
    m_screen->refreshAction()->trigger();
    QTRY_COMPARE(m_f->server.requestsTo(userPath(7, u"/positions"_qs)).size(), 2);
    QTRY_COMPARE(m_f->server.requestsTo(userPath(7, u"/statistics"_qs)).size(), 2);
    // The header's user was asked for once, at the start; this is read only after both card
    // reloads have reached the server.
    QCOMPARE(m_f->server.requestsTo(userPath(7)).size(), 1);
}

void TestCareerScreen::failedPositionsStayInTheirCard()
{
    // Only the positions fail here. The statistics keep their default reply, so the events and the
    // header must still appear while the server's message stays in the teams card.
    start(Session::member, 7, 7, ScriptedResponse::json(404, R"({"message":"Utilisateur introuvable."})"));
    QTRY_VERIFY(!shown<QLabel>(u"teamsError"_qs).isEmpty());
    QCOMPARE(shown<QLabel>(u"teamsError"_qs).first()->text(), u"Utilisateur introuvable."_qs);
    QTRY_COMPARE(shown<EventStep>().size(), 2);
    QVERIFY(showsText(u"Koné Awa"_qs));
}

void TestCareerScreen::recordsOfOneIdEachShow()
{
    // Both records have id 1 and differ by team, so rows matched by id alone would lose one of
    // them.
    start(Session::member, 7, 7, ScriptedResponse::json(200, R"([
        {"id":1,"id_utilisateur":7,"id_equipe":5,"poste":"Attaquant","team":{"nom":"AS Lagune"}},
        {"id":1,"id_utilisateur":7,"id_equipe":6,"poste":"Remplaçant","team":{"nom":"US Plateau"}}])"));
    QTRY_COMPARE(shown<TeamStep>().size(), 2);
    QStringList titles;
    for (const TeamStep *step : shown<TeamStep>())
        titles.append(step->title());
    QCOMPARE(titles, (QStringList{u"AS Lagune"_qs, u"US Plateau"_qs}));
}

void TestCareerScreen::reloadRebuildsOnlyWhatChanged_data()
{
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QByteArray>("positions");
    QTest::addColumn<QByteArray>("statistics");
    QTest::addColumn<bool>("headerRebuilt");
    // The titles of the rows built again.
    QTest::addColumn<QStringList>("rebuiltTeams");
    QTest::addColumn<QStringList>("rebuiltEvents");
    const QByteArray user = kUser;
    const QByteArray positions = kPositions;
    const QByteArray statistics = kStatistics;
    QTest::newRow("nothing changed") << user << positions << statistics << false << QStringList() << QStringList();
    QTest::newRow("the user renamed") << QByteArray(kUser).replace("Awa", "Aya") << positions << statistics << true
                                      << QStringList() << QStringList();
    // The post is part of the subtitle, but rows are reported by title, so the changed post shows
    // up under its team, US Plateau.
    QTest::newRow("one post changed") << user << QByteArray(kPositions).replace("Remplaçant", "Gardien") << statistics
                                      << false << QStringList{u"US Plateau"_qs} << QStringList();
    QTest::newRow("one minute changed") << user << positions << QByteArray(kStatistics).replace("45", "50") << false
                                        << QStringList() << QStringList{u"Fautes"_qs};
    // The text to remove must match kPositions byte for byte, line break included. If it did not,
    // replace() would change nothing and this row would pass while testing the unchanged reply.
    // The two rows that remain are expected to be the same widgets, so nothing is listed as
    // rebuilt.
    QTest::newRow("a membership left") << user
                                       << QByteArray(kPositions)
                                              .replace(R"(,
    {"id":3,"id_utilisateur":7,"poste":"Président du Club","statut":1})",
                                                       "")
                                       << statistics << false << QStringList() << QStringList();
}

// A reload keeps the header and every row whose record did not change (the same widgets, the
// focus in them kept); what changed is built again alone.
void TestCareerScreen::reloadRebuildsOnlyWhatChanged()
{
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, positions);
    QFETCH(QByteArray, statistics);
    QFETCH(bool, headerRebuilt);
    QFETCH(QStringList, rebuiltTeams);
    QFETCH(QStringList, rebuiltEvents);
    start(Session::member, 7);
    QTRY_COMPARE(shown<TeamStep>().size(), 3);
    QTRY_COMPARE(shown<EventStep>().size(), 2);
    // A QPointer turns null when its widget is destroyed, so it tells later whether the header was
    // kept or replaced.
    const QPointer<QWidget> header = shown<QWidget>(u"careerHeader"_qs).value(0);
    QVERIFY(header);
    // Maps each title to its row, which works because the titles are distinct within each list.
    // The guarded pointers keep a deleted row from being taken for a new one created at the same
    // address.
    const auto byTitle = [](const auto &steps) {
        QHash<QString, QPointer<CareerStepRow>> rows;
        for (CareerStepRow *step : steps)
            rows.insert(step->title(), step);
        return rows;
    };
    const QHash<QString, QPointer<CareerStepRow>> teamsBefore = byTitle(shown<TeamStep>());
    const QHash<QString, QPointer<CareerStepRow>> eventsBefore = byTitle(shown<EventStep>());
    // None of the data rows changes this membership, so its row, and the focus in it, must survive
    // every reload.
    CareerStepRow *focused = teamsBefore.value(u"AS Lagune"_qs);
    focused->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), focused);

    m_f->server.setRoute("GET", userPath(7), ScriptedResponse::json(200, user));
    m_f->server.setRoute("GET", userPath(7, u"/positions"_qs), ScriptedResponse::json(200, positions));
    m_f->server.setRoute("GET", userPath(7, u"/statistics"_qs), ScriptedResponse::json(200, statistics));
    // The refresh action reloads only the two cards, so the user is invalidated by hand to make
    // the header load again as well.
    m_f->container.invalidate(userDetailProvider(7));
    m_screen->refreshAction()->trigger();
    QTRY_COMPARE(m_f->server.requestsTo(userPath(7)).size(), 2);
    QTRY_COMPARE(m_f->server.requestsTo(userPath(7, u"/statistics"_qs)).size(), 2);
    QTRY_VERIFY(!m_screen->isLoading());
    // Widgets given to deleteLater() go only when this event is delivered. Forcing it here makes
    // the guarded pointers null before they are compared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(shown<QWidget>(u"careerHeader"_qs).value(0) != header, headerRebuilt);
    QCOMPARE(bool(header), !headerRebuilt);
    // Lists the titles whose widget is not the one seen before the reload. It walks only the rows
    // shown now, so a row that has gone is not reported.
    const auto rebuilt = [](const QHash<QString, QPointer<CareerStepRow>> &before, const auto &steps) {
        QStringList titles;
        for (CareerStepRow *step : steps)
            if (before.value(step->title()) != step)
                titles.append(step->title());
        return titles;
    };
    QCOMPARE(rebuilt(teamsBefore, shown<TeamStep>()), rebuiltTeams);
    QCOMPARE(rebuilt(eventsBefore, shown<EventStep>()), rebuiltEvents);
    // The rows kept are alive; the focus stayed in the row it was in.
    QCOMPARE(QApplication::focusWidget(), focused);
}

KELZA_TEST_MAIN(TestCareerScreen)
#include "tst_career_screen.moc"
