/*
 * Runs the match detail page against a scripted server and checks what it shows for different
 * viewers, match states and answers. Builders near the top produce the JSON for match 5, and a
 * page helper signs an account in, scripts the routes and opens the page. Tests then change a
 * scripted answer, make the page fetch again by invalidating the provider, refreshing or tapping a
 * button, and wait for the new content before asserting. That order matters: the route has to be
 * replaced before the fetch, and the wait has to be on something the old page did not show.
 * Several tests also compare widget pointers across a reload, to tell a widget that was updated
 * from one that was built again.
 */
#include "features/matches/application/matches_providers.h"
#include "features/matches/matches_routes.h"
#include "features/matches/presentation/match_detail/match_detail_screen.h"
#include "features/matches/presentation/match_detail/match_score_hero.h"
#include "features/media/presentation/match_media_gallery.h"
#include "platform/ui/card_view.h"
#include "platform/ui/label.h"
#include "platform/ui/refresh_action.h"
#include "shared/widgets/filter_chips.h"
#include "shared/widgets/follow_button.h"
#include "shared/widgets/info_row.h"
#include "shared/widgets/stat_compare_row.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/widget_queries.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

using namespace kelza;
using namespace kelza::test;

namespace {

// The ids in these paths are tied to the JSON below: match 5 is the one opened at /matches/5, and
// event 40 is the one detailEventJson() describes. Changing one side alone leaves the page asking
// for a route that no test has scripted.
const QString kDetailOverviewPath = QStringLiteral("/api/matches/5/overview");
const QString kEventPath = QStringLiteral("/api/matches/5/events/40");
const QByteArray kPlayer = R"({"id": 9, "nom": "Bamba", "prenoms": "Moussa"})";

// The match 5 created by user 2, announced by user 3, between clubs 10 and 20, with the score
// rows `scores` when given.
QByteArray detailMatchJson(qint64 statut, const QByteArray &scores = {})
{
    // The "scores" key is left out altogether when `scores` is empty, so the default covers a
    // match without score rows. Otherwise the text is inserted as it is and has to be a complete
    // JSON array.
    return R"({"id": 5, "id_utilisateur": 2, "id_annonciateur_public": 3, "id_equipe_domicile": 10,)"
           R"( "id_equipe_exterieur": 20, "statut": )" +
        QByteArray::number(statut) + (scores.isEmpty() ? QByteArray() : R"(, "scores": )" + scores) +
        R"(, "date_debut": "2025-01-06", "heure_debut": "14:30:00",)"
        R"( "home_team": {"id": 10, "nom": "FC Lions"}, "away_team": {"id": 20, "nom": "AS Aigles"},)"
        R"( "field": {"id": 4, "nom_terrain": "Stade Municipal"}})";
}

// Event 40, with its player embedded. Only `statut` varies: 1 is a valid event and 0 a cancelled
// one.
QByteArray detailEventJson(qint64 statut)
{
    return R"({"id": 40, "id_match": 5, "id_equipe": 10, "id_utilisateur": 9, "jeu": "Corners",)"
           R"( "temps": "37:12", "statut": )" +
        QByteArray::number(statut) + R"(, "player": )" + kPlayer + "}";
}

// An event of club 10 at `temps`.
QByteArray teamEventJson(qint64 id, qint64 statut, const QByteArray &temps)
{
    // No player is embedded here, unlike in detailEventJson(). `temps` goes between the quotes
    // unescaped, so it must hold plain text such as 10:00.
    return R"({"id": )" + QByteArray::number(id) +
        R"(, "id_match": 5, "id_equipe": 10, "id_utilisateur": 9, "jeu": "Corners", "temps": ")" + temps +
        R"(", "statut": )" + QByteArray::number(statut) + "}";
}

// Builds the whole overview answer around the match. `events` must be a JSON array with its
// brackets, which is why callers add them around event objects. The two statistics maps have
// different keys and the second touch referee is null, so the page also has to cope with missing
// values. The result ends with the closing brace of the object, which scorersOfEachSide() relies
// on to append keys.
QByteArray overviewJson(qint64 statut, const QByteArray &events = "[]", const QByteArray &scores = {})
{
    return R"({"match": )" + detailMatchJson(statut, scores) + R"(, "evenements": )" + events +
        R"(, "officiels": {"arbitre_principal": "Koné", "arbitre_touche_1": "Traoré", "arbitre_touche_2": null,)"
        R"( "commentateur_1": "Diallo", "commentateur_2": "Sow"},)"
        R"( "stats_domicile": {"Tirs Cadrés": 3, "Corners": 2}, "stats_exterieur": {"Tirs non Cadrés": 1},)"
        R"( "possession_domicile": 60, "possession_exterieur": 40})";
}

// The first value is the user id and matches "id_utilisateur" in detailMatchJson(); the announcer
// below matches "id_annonciateur_public". The last value says whether the account is an
// administrator.
const Account creator{2, 1, false};
const Account announcer{3, 1, false};

// Holds the fixture of one test together with the queries on its page. Apart from loaded(), the
// queries dereference screen() without a check, so a test waits for loaded() before using them.
struct Page
{
    ScreenFixture f;

    // The account and both routes are set before start(), because opening the page is what
    // triggers the requests. The follow status is scripted as well, since the page has a follow
    // button.
    Page(const Account &account, qint64 statut, const QByteArray &events = "[]")
    {
        f.signIn(account);
        f.server.setRoute("GET", kDetailOverviewPath, ScriptedResponse::json(200, overviewJson(statut, events)));
        f.server.setRoute("GET", QStringLiteral("/api/follow/status"),
                          ScriptedResponse::json(200, R"({"following": false, "followers": 0})"));
        f.start(matchesRoutes(), QStringLiteral("/matches/5"));
    }

    MatchDetailScreen *screen() const { return f.page<MatchDetailScreen>(); }

    // Accepts a screen that does not exist yet, so it can be polled from the moment the page is
    // opened. The score hero marks the overview as displayed.
    bool loaded() const { return screen() && screen()->findChild<QWidget *>(QStringLiteral("scoreHero")); }

    bool showsButton(const QString &name) const { return !shown<QWidget>(*screen(), name).isEmpty(); }

    // Gives an empty string when no such label is shown, so a comparison with expected text fails
    // with a readable message instead of dereferencing nothing.
    QString text(const QString &name) const
    {
        const QList<QLabel *> labels = shown<QLabel>(*screen(), name);
        return labels.isEmpty() ? QString() : labels.first()->text();
    }

    QString infoValue(const QString &label) const { return infoRowValue(*screen(), label); }

    // Emits the chip bar's own signal, so the change takes the path of a real tap instead of
    // calling the screen. A failing QVERIFY returns from this helper only; the calling test goes
    // on, although the failure is recorded.
    void selectTab(int index) const
    {
        auto *chips = screen()->findChild<FilterChipBar *>(QStringLiteral("matchTabs"));
        QVERIFY(chips);
        Q_EMIT chips->chipTapped(index);
    }

    // Shows `json` as the overview fetched again.
    void reload(const QByteArray &json)
    {
        // The new answer is put in place first, because invalidating the provider is what makes
        // the page fetch again. The result arrives later, so callers wait for a visible change.
        f.server.setRoute("GET", kDetailOverviewPath, ScriptedResponse::json(200, json));
        f.container.invalidate(matchOverviewProvider(5));
    }

    // Null while the events tab has not been built or has no card view. The pointer belongs to the
    // page and must not be deleted.
    ui::CardView *eventRows() const
    {
        const auto *tab = screen()->findChild<QWidget *>(QStringLiteral("eventsTab"));
        return tab ? tab->findChild<ui::CardView *>() : nullptr;
    }

    // What the page shows of a reload: the score, the action buttons, then each event's time and
    // button.
    QString summary() const
    {
        // Joins the parts with bars, so one comparison covers the whole page. A live match with
        // one valid event at 10:00 seen by its creator reads "0 - 0|Suivre ce match|Annoncer ce
        // match|Médiater ce match|10:00' Annuler".
        QStringList parts{text(QStringLiteral("score"))};
        if (const auto *bar = screen()->findChild<QWidget *>(QStringLiteral("actionBar")))
            for (const QAbstractButton *button : shown<QAbstractButton>(*bar))
                parts.append(button->text());
        const ui::CardView *rows = eventRows();
        // Without a card view the loop runs over an empty list, so the summary just ends after the
        // buttons.
        for (const ui::CardView::Key key : rows ? rows->keys() : QVector<ui::CardView::Key>()) {
            const QWidget *row = rows->cardOf(key);
            const QList<QLabel *> times = row ? shown<QLabel>(*row, QStringLiteral("eventTime")) : QList<QLabel *>();
            const QList<QAbstractButton *> buttons =
                row ? shown<QAbstractButton>(*row, QStringLiteral("eventButton")) : QList<QAbstractButton *>();
            // A key whose card is not there yet still adds a part, made of a single space. The
            // summary then differs from the expected text and a polling comparison keeps waiting.
            parts.append((times.isEmpty() ? QString() : times.first()->text()) + u' ' +
                         (buttons.isEmpty() ? QString() : buttons.first()->text()));
        }
        return parts.join(u'|');
    }
};

// The widgets of one kind under `root`, to be compared after a reload.
template<typename W>
QList<QPointer<W>> widgetsOf(const QWidget &root, const QString &name = {})
{
    // Guarded pointers turn null when their widget is deleted. With raw pointers, a new widget
    // allocated at the address of a deleted one could pass for the old one.
    QList<QPointer<W>> found;
    for (W *widget : shown<W>(root, name))
        found.append(widget);
    return found;
}

// How many of `before` are gone from `after` (built again, or deleted).
template<typename W>
qsizetype replacedCount(const QList<QPointer<W>> &before, const QList<QPointer<W>> &after)
{
    // Widgets that appear only in `after` are not counted: with A and B before and A, C and D
    // after, the result is 1, for B.
    return std::count_if(before.cbegin(), before.cend(),
                         [&after](const QPointer<W> &widget) { return !widget || !after.contains(widget); });
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// test of the same name. Each test builds its own fixture, so no page or scripted route carries
// over from one row to the next.
class TestMatchDetailScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first test.
    void initTestCase() { prepareScreens(); }

    // Who sees which action, and the event buttons only for those who run the match.
    void actionsByViewer_data()
    {
        // Column names and types must match the QFETCH calls in actionsByViewer(). The ids are
        // wrapped in qint64() because a plain 0 would be streamed as an int and not fit the
        // column.
        QTest::addColumn<qint64>("account");
        QTest::addColumn<bool>("administrator");
        QTest::addColumn<qint64>("statut");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<bool>("eventButtons");
        // The two actions of someone who runs a match that is not finished. The edit button is
        // added only for the creator of a match still to come (statut 0), and a finished match
        // (statut 3) leaves the media button alone.
        const QStringList running = {QStringLiteral("announceButton"), QStringLiteral("mediaButton")};
        QTest::newRow("signed out") << qint64(0) << false << qint64(0) << QStringList() << false;
        QTest::newRow("visitor") << qint64(7) << false << qint64(1) << QStringList() << false;
        QTest::newRow("creator, to come")
            << qint64(2) << false << qint64(0) << (running + QStringList{QStringLiteral("editButton")}) << true;
        QTest::newRow("creator, live") << qint64(2) << false << qint64(1) << running << true;
        QTest::newRow("creator, cancelled") << qint64(2) << false << qint64(2) << running << true;
        QTest::newRow("creator, finished")
            << qint64(2) << false << qint64(3) << QStringList{QStringLiteral("mediaButton")} << true;
        QTest::newRow("announcer") << qint64(3) << false << qint64(0) << running << true;
        // Account 8 is neither the creator nor the announcer of match 5, so its buttons come from
        // the administrator flag alone. It does not get the edit button.
        QTest::newRow("administrator, to come") << qint64(8) << true << qint64(0) << running << true;
    }

    void actionsByViewer()
    {
        QFETCH(qint64, account);
        QFETCH(bool, administrator);
        QFETCH(qint64, statut);
        QFETCH(QStringList, buttons);
        QFETCH(bool, eventButtons);
        // One valid event is included so that the events tab has a row on which an event button
        // can be present or missing.
        Page page({account, 1, administrator}, statut, "[" + detailEventJson(1) + "]");
        QTRY_VERIFY(page.loaded());
        // Each name is checked both ways: a button missing from the expected list must not be
        // shown either.
        for (const QString &name :
             {QStringLiteral("announceButton"), QStringLiteral("mediaButton"), QStringLiteral("editButton")})
            QCOMPARE(page.showsButton(name), buttons.contains(name));
        // Account id 0 stands for a signed-out viewer, the only one without a follow button.
        QCOMPARE(!shown<FollowButton>(*page.screen()).isEmpty(), account != 0);
        page.selectTab(MatchDetailScreen::events);
        // Waits for a row first. On a tab that is still empty, the check that a visitor sees no
        // event button would pass without proving anything.
        QTRY_VERIFY(!shown<QWidget>(*page.screen(), QStringLiteral("eventRow")).isEmpty());
        QCOMPARE(page.showsButton(QStringLiteral("eventButton")), eventButtons);
    }

    // The header and the statistics: "VS" while to come, the score after; the counts read
    // from maps that lack labels; the officials that are given, joined by " et ".
    void headerAndStatistics()
    {
        Page page(member, 0, "[" + detailEventJson(1) + "]");
        QTRY_VERIFY(page.loaded());
        QCOMPARE(page.text(QStringLiteral("score")), QStringLiteral("VS"));
        // The match JSON gives 2025-01-06, a Monday, and 14:30:00, shown without its seconds.
        QCOMPARE(page.text(QStringLiteral("date")), QStringLiteral("lun. 6 janv. 2025"));
        QCOMPARE(page.text(QStringLiteral("time")), QStringLiteral("14:30"));
        QCOMPARE(page.text(QStringLiteral("field")), QStringLiteral("Stade Municipal"));
        // The JSON names no competition, which reads as a friendly match. The second touch referee
        // is null, so "Traoré" stands alone without " et ", and the timekeeper, absent from the
        // JSON, becomes a dash.
        QCOMPARE(page.infoValue(QStringLiteral("Compétition")), QStringLiteral("Match amical"));
        QCOMPARE(page.infoValue(QStringLiteral("Arbitres de touche")), QStringLiteral("Traoré"));
        QCOMPARE(page.infoValue(QStringLiteral("Commentateurs")), QStringLiteral("Diallo et Sow"));
        QCOMPARE(page.infoValue(QStringLiteral("Chronométreur")), QStringLiteral("—"));
        QStringList lines;
        // No tab has been chosen yet, so the tab view read here is the statistics, the tab
        // selected on first load.
        for (const QLabel *label : shown<QLabel>(*page.screen()->tabView()))
            lines.append(label->text());
        // "Tirs": 3 + 0 against 0 + 1; "Corners": 2 against 0.
        QVERIFY(lines.contains(QStringLiteral("Tirs")));
        // Comes from "possession_domicile", which is 60 in overviewJson().
        QVERIFY(lines.contains(QStringLiteral("60%")));

        page.f.server.setRoute("GET", kDetailOverviewPath, ScriptedResponse::json(200, overviewJson(3)));
        page.f.container.invalidate(matchOverviewProvider(5));
        QTRY_VERIFY(page.text(QStringLiteral("score")) != QStringLiteral("VS"));
    }

    // Home scorers read "⚽ name" from the left edge, away scorers "name ⚽" up to the right edge.
    void scorersOfEachSide()
    {
        // The first overview has no scorers, so the appearance of the scorer widgets later proves
        // that the second one has been displayed.
        Page page(member, 3);
        QTRY_VERIFY(page.loaded());
        QByteArray overview = overviewJson(3);
        // Cuts the closing brace off the object so that two more keys can follow; the appended
        // text closes it again.
        overview.chop(1);
        overview += R"(, "buteurs_domicile": [{"id": 9, "nom": "Koné", "prenoms": "Awa"}],)"
                    R"( "buteurs_exterieur": [{"id": 12, "nom": "Yao", "prenoms": null}]})";
        page.f.server.setRoute("GET", kDetailOverviewPath, ScriptedResponse::json(200, overview));
        page.f.container.invalidate(matchOverviewProvider(5));
        const QWidget *away = nullptr;
        // The assignment sits inside the polled condition, so the pointer is looked up again on
        // each try and is set once the wait succeeds.
        QTRY_VERIFY((away = page.screen()->findChild<QWidget *>(QStringLiteral("awayScorers"))) != nullptr);
        const QWidget *home = page.screen()->findChild<QWidget *>(QStringLiteral("homeScorers"));
        QVERIFY(home);
        const QLabel *homeName = home->findChild<QLabel *>(QStringLiteral("scorer"));
        const QLabel *awayName = away->findChild<QLabel *>(QStringLiteral("scorer"));
        // The first name comes before the family name. The away scorer has a null "prenoms", which
        // must leave just "Yao" without a stray space.
        QCOMPARE(homeName->accessibleName(), QStringLiteral("⚽ Awa Koné"));
        QCOMPARE(awayName->accessibleName(), QStringLiteral("Yao ⚽"));
        const QWidget *homeBall = home->findChild<QWidget *>(QStringLiteral("scorerBall"));
        const QWidget *awayBall = away->findChild<QWidget *>(QStringLiteral("scorerBall"));
        QVERIFY(homeBall->geometry().right() < homeName->geometry().left());
        QVERIFY(awayBall->geometry().left() > awayName->geometry().right());
        // The ball has to end at the right edge of the area inside the margins; one pixel of
        // difference is accepted.
        QVERIFY(qAbs(awayBall->geometry().right() - away->contentsRect().right()) <= 1);
    }

    // Any signed-in user may add photos; a visitor who is signed out may not.
    void galleryAddButton_data()
    {
        QTest::addColumn<qint64>("account");
        QTest::newRow("signed in") << qint64(7);
        QTest::newRow("signed out") << qint64(0);
    }

    void galleryAddButton()
    {
        QFETCH(qint64, account);
        Page page({account, 1, false}, 1);
        QTRY_VERIFY(page.loaded());
        page.selectTab(MatchDetailScreen::gallery);
        // The cast gives null if the tab view is not the gallery, so the next check also proves
        // that the tab was changed.
        auto *gallery = qobject_cast<MatchMediaGallery *>(page.screen()->tabView());
        QVERIFY(gallery);
        QCOMPARE(gallery->addButton() != nullptr, account != 0);
    }

    // Cancelling a valid event sends statut 0; the overview fetched again shows it struck
    // through with "Valider", and the events tab stays selected across the reload.
    void cancellingAnEventReloadsTheOverview()
    {
        Page page(creator, 1, "[" + detailEventJson(1) + "]");
        QTRY_VERIFY(page.loaded());
        page.selectTab(MatchDetailScreen::events);
        // Everything the click sets off is scripted beforehand: the change itself, the match read
        // after it, and the overview fetched last, in which event 40 has statut 0.
        page.f.server.setRoute("PUT", kEventPath, ScriptedResponse::empty(204));
        page.f.server.setRoute("GET", QStringLiteral("/api/matches/5"),
                               ScriptedResponse::json(200, detailMatchJson(1)));
        page.f.server.setRoute("GET", kDetailOverviewPath,
                               ScriptedResponse::json(200, overviewJson(1, "[" + detailEventJson(0) + "]")));
        QAbstractButton *cancel = buttonReading(*page.screen(), QStringLiteral("Annuler"));
        QVERIFY(cancel);
        cancel->click();
        QTRY_VERIFY(buttonReading(*page.screen(), QStringLiteral("Valider")));
        QCOMPARE(page.f.lastBody(kEventPath).at("statut").to_number<qint64>(), 0);
        // The screen and the chip bar each hold a selected index, so both are checked; a reload
        // could reset one and not the other.
        QCOMPARE(page.screen()->selectedTab(), int(MatchDetailScreen::events));
        QCOMPARE(page.screen()->findChild<FilterChipBar *>(QStringLiteral("matchTabs"))->selectedIndex(),
                 int(MatchDetailScreen::events));
        QTRY_VERIFY(page.text(QStringLiteral("eventLabel")) == QStringLiteral("Corners"));
        QVERIFY(shown<ui::Label>(*page.screen(), QStringLiteral("eventLabel")).first()->font().strikeOut());
    }

    // A failed first load shows the error panel, whose "Réessayer" loads the page; a refresh
    // then keeps the tab chosen.
    void retryAndRefreshKeepTheTab()
    {
        // Uses the fixture directly, because Page scripts a successful overview before it opens
        // the page and this test needs the first load to fail.
        ScreenFixture f;
        f.signIn(member);
        f.server.setRoute("GET", kDetailOverviewPath,
                          ScriptedResponse::json(500, R"({"message": "Panne du serveur."})"));
        f.server.setRoute("GET", QStringLiteral("/api/follow/status"),
                          ScriptedResponse::json(200, R"({"following": false, "followers_count": 0})"));
        f.start(matchesRoutes(), QStringLiteral("/matches/5"));
        // The screen may not exist on the first tries, so it is tested before its buttons are
        // searched.
        QTRY_VERIFY(f.page<MatchDetailScreen>() &&
                    buttonReading(*f.page<MatchDetailScreen>(), QStringLiteral("Réessayer")));
        MatchDetailScreen *screen = f.page<MatchDetailScreen>();
        f.server.setRoute("GET", kDetailOverviewPath, ScriptedResponse::json(200, overviewJson(0)));
        buttonReading(*screen, QStringLiteral("Réessayer"))->click();
        QTRY_VERIFY(screen->findChild<QWidget *>(QStringLiteral("scoreHero")));
        QCOMPARE(screen->selectedTab(), int(MatchDetailScreen::statistics));

        screen->selectTab(MatchDetailScreen::rankings);
        // Going from statut 0 to 2 changes the score from "VS" to "0 - 0". That visible change is
        // what the wait below uses to know the refresh has arrived before the tab is checked.
        f.server.setRoute("GET", kDetailOverviewPath, ScriptedResponse::json(200, overviewJson(2)));
        screen->refreshAction()->trigger();
        // The header shows the new overview's score.
        const auto score = [screen] {
            // Looks the label up on each call, so the wait does not depend on the same label
            // surviving the refresh.
            const QList<QLabel *> labels = shown<QLabel>(*screen, QStringLiteral("score"));
            return labels.isEmpty() ? QString() : labels.constFirst()->text();
        };
        QTRY_COMPARE(score(), QStringLiteral("0 - 0"));
        QCOMPARE(screen->selectedTab(), int(MatchDetailScreen::rankings));
        QCOMPARE(screen->findChild<FilterChipBar *>(QStringLiteral("matchTabs"))->selectedIndex(),
                 int(MatchDetailScreen::rankings));
        QVERIFY(screen->tabView()->isVisible());
    }

    // A reload builds again only what shows something else: the header and the action bar stay
    // (their texts updated, a badge or the buttons built again when they changed), the
    // statistics keep the lines whose figures stayed, and the events keep the rows of the events
    // that stayed as they were.
    void aReloadKeepsWhatDidNotChange_data()
    {
        QTest::addColumn<qint64>("statut");
        QTest::addColumn<QByteArray>("events");
        QTest::addColumn<QByteArray>("scores");
        QTest::addColumn<QString>("shows");
        QTest::addColumn<bool>("buttonsKept");
        QTest::addColumn<int>("statLinesRebuilt");
        QTest::addColumn<QList<qint64>>("rowsRebuilt");

        // These two events are identical to those the test loads at first, so a row using them
        // unchanged expects their widgets to be kept.
        const QByteArray first = teamEventJson(40, 1, "10:00");
        const QByteArray second = teamEventJson(41, 1, "20:00");
        const QString buttons = QStringLiteral("Suivre ce match|Annoncer ce match|Médiater ce match");
        QTest::newRow("an event added") << qint64(1)
                                        << "[" + first + ", " + second + ", " + teamEventJson(42, 1, "30:00") + "]"
                                        << QByteArray()
                                        << "0 - 0|" + buttons + "|10:00' Annuler|20:00' Annuler|30:00' Annuler" << true
                                        << 0 << QList<qint64>();
        // Only event 41 changes, from statut 1 to 0: its button goes from "Annuler" to "Valider"
        // and its row is the only one built again.
        QTest::newRow("an event cancelled")
            << qint64(1) << "[" + first + ", " + teamEventJson(41, 0, "20:00") + "]" << QByteArray()
            << "0 - 0|" + buttons + "|10:00' Annuler|20:00' Valider" << true << 0 << QList<qint64>{41};
        // Event 41 becomes the first of the list, yet no rebuild is expected: a row is tied to the
        // id of its event, not to its position.
        QTest::newRow("an event removed") << qint64(1) << "[" + second + "]" << QByteArray()
                                          << "0 - 0|" + buttons + "|20:00' Annuler" << true << 0 << QList<qint64>();
        // One goal for club 10, the home side, turns the score into "1 - 0" and replaces exactly
        // one statistics line.
        QTest::newRow("a goal") << qint64(1) << "[" + first + ", " + second + "]"
                                << QByteArray(R"([{"id": 1, "id_equipe": 10, "buts": 1}])")
                                << "1 - 0|" + buttons + "|10:00' Annuler|20:00' Annuler" << true << 1
                                << QList<qint64>();
        // Statut 3 takes away the announce button, the one case here where the action bar's
        // buttons are not all kept.
        QTest::newRow("the match finished")
            << qint64(3) << "[" + first + ", " + second + "]" << QByteArray()
            << QStringLiteral("0 - 0|Suivre ce match|Médiater ce match|10:00' Annuler|20:00' Annuler") << false << 0
            << QList<qint64>();
    }

    void aReloadKeepsWhatDidNotChange()
    {
        QFETCH(qint64, statut);
        QFETCH(QByteArray, events);
        QFETCH(QByteArray, scores);
        QFETCH(QString, shows);
        QFETCH(bool, buttonsKept);
        QFETCH(int, statLinesRebuilt);
        QFETCH(QList<qint64>, rowsRebuilt);
        Page page(creator, 1, "[" + teamEventJson(40, 1, "10:00") + ", " + teamEventJson(41, 1, "20:00") + "]");
        QTRY_VERIFY(page.loaded());
        page.selectTab(MatchDetailScreen::events);
        // Waits for the complete starting page, so the pointers taken next belong to widgets that
        // are settled and not to a page still being filled.
        QTRY_COMPARE(page.summary(),
                     QStringLiteral("0 - 0|Suivre ce match|Annoncer ce match|Médiater ce match|"
                                    "10:00' Annuler|20:00' Annuler"));
        MatchDetailScreen &screen = *page.screen();
        const QPointer<QWidget> hero = screen.findChild<MatchScoreHero *>();
        const QPointer<QWidget> homeTeam = hero->findChild<QWidget *>(QStringLiteral("homeTeam"));
        const QPointer<QWidget> score = hero->findChild<QWidget *>(QStringLiteral("score"));
        const QPointer<QWidget> bar = screen.findChild<QWidget *>(QStringLiteral("actionBar"));
        const QList<QPointer<QAbstractButton>> barButtons = widgetsOf<QAbstractButton>(*bar);
        const QPointer<QWidget> stats = screen.findChild<QWidget *>(QStringLiteral("statsTab"));
        const QList<QPointer<StatCompareRow>> statLines = widgetsOf<StatCompareRow>(*stats);
        const QList<QPointer<InfoRow>> infoRows = widgetsOf<InfoRow>(*stats);
        const QPointer<QWidget> eventsTab = screen.findChild<QWidget *>(QStringLiteral("eventsTab"));
        ui::CardView *rows = page.eventRows();
        // Cards are looked up by event id, so the old widgets are stored under the same ids.
        const QHash<qint64, QPointer<QWidget>> rowsBefore{{40, rows->cardOf(40)}, {41, rows->cardOf(41)}};

        page.reload(overviewJson(statut, events, scores));
        // Each data row expects a summary that differs from the starting one, so this wait cannot
        // be satisfied by the page as it was before the reload.
        QTRY_COMPARE(page.summary(), shows);

        QCOMPARE(screen.findChild<MatchScoreHero *>(), hero.data());
        QCOMPARE(hero->findChild<QWidget *>(QStringLiteral("homeTeam")), homeTeam.data());
        QCOMPARE(hero->findChild<QWidget *>(QStringLiteral("score")), score.data());
        QCOMPARE(screen.findChild<QWidget *>(QStringLiteral("actionBar")), bar.data());
        // Only whether some button was replaced matters here, not how many.
        QCOMPARE(replacedCount(barButtons, widgetsOf<QAbstractButton>(*bar)) == 0, buttonsKept);
        QCOMPARE(screen.findChild<QWidget *>(QStringLiteral("statsTab")), stats.data());
        QCOMPARE(replacedCount(statLines, widgetsOf<StatCompareRow>(*stats)), statLinesRebuilt);
        QCOMPARE(replacedCount(infoRows, widgetsOf<InfoRow>(*stats)), 0);
        QCOMPARE(screen.findChild<QWidget *>(QStringLiteral("eventsTab")), eventsTab.data());
        QCOMPARE(page.eventRows(), rows);
        // Goes through the events present before the reload. In "an event removed", 40 must lose
        // its widget while 41 keeps its own; an added event such as 42 has no earlier widget to
        // compare.
        for (auto it = rowsBefore.cbegin(); it != rowsBefore.cend(); ++it) {
            if (!rows->keys().contains(it.key())) {
                // The row of an event gone goes with it.
                QTRY_VERIFY(it.value().isNull());
            } else if (rowsRebuilt.contains(it.key())) {
                QVERIFY(rows->cardOf(it.key()) != it.value().data());
            } else {
                QCOMPARE(rows->cardOf(it.key()), it.value().data());
            }
        }
    }

    // Scrolled down the events with the keyboard on an event's button: a new event leaves the
    // page where it was and the focus on that button; cancelling the focused event gives the
    // focus to the button of its new row.
    void aReloadKeepsTheScrollAndTheFocus()
    {
        QList<QByteArray> events;
        // Ids run from 100 to 129 and times from 10:00 to 39:00, so an event's index is its id
        // minus 100. The update further down depends on this.
        for (int i = 0; i < 30; ++i)
            events.append(teamEventJson(100 + i, 1, QByteArray::number(10 + i) + ":00"));
        Page page(creator, 1, "[" + events.join(", ") + "]");
        page.f.window.resize(900, 500);
        QTRY_VERIFY(page.loaded());
        page.selectTab(MatchDetailScreen::events);
        QScrollBar *bar = page.screen()->scrollArea()->verticalScrollBar();
        // The range must exceed 800, or the bar would clamp the value set next and the later
        // comparisons with 800 would fail.
        QTRY_VERIFY(bar->maximum() > 800);
        bar->setValue(800);
        ui::CardView *rows = page.eventRows();
        const QWidget *viewport = page.screen()->scrollArea()->viewport();
        const auto firstOnScreen = [rows, viewport]() -> qint64 {
            for (const ui::CardView::Key key : rows->keys()) {
                const QWidget *row = rows->cardOf(key);
                // A row counts when its top edge is at or below the top of the viewport, so one
                // cut off by the upper edge is passed over. The result 0 means none was found,
                // which is unambiguous as the ids start at 100.
                if (row && row->isVisible() && row->mapTo(viewport, QPoint()).y() >= 0)
                    return key;
            }
            return 0;
        };
        qint64 id = 0;
        QTRY_VERIFY((id = firstOnScreen()) != 0);
        const QPointer<QWidget> row = rows->cardOf(id);
        // value(0) gives null for an empty list, so a missing button fails the check below instead
        // of reading out of range.
        QAbstractButton *button = shown<QAbstractButton>(*row, QStringLiteral("eventButton")).value(0);
        QVERIFY(button);
        button->setFocus(Qt::TabFocusReason);
        // The window's own focus widget is read because it is known even when the window is not
        // the active one, as can happen in a test run.
        QWidget *window = page.screen()->window();
        QCOMPARE(window->focusWidget(), button);

        // Event 200 is added to a temporary list only. `events` keeps its 30 entries, so the
        // second reload also removes that event again.
        page.reload(overviewJson(1, "[" + (events + QList{teamEventJson(200, 1, "95:00")}).join(", ") + "]"));
        QTRY_COMPARE(rows->keys().size(), 31);
        QCOMPARE(bar->value(), 800);
        QCOMPARE(window->focusWidget(), button);

        // Only the statut changes. For id 112 this is index 12 and the time is again 10 + 112 -
        // 100, so 22:00.
        events[int(id - 100)] = teamEventJson(id, 0, QByteArray::number(10 + id - 100) + ":00");
        page.reload(overviewJson(1, "[" + events.join(", ") + "]"));
        // The card must exist and differ from the old one; `row` turns null once the old widget is
        // deleted, which also counts as different.
        QTRY_VERIFY(rows->cardOf(id) && rows->cardOf(id) != row.data());
        QCOMPARE(bar->value(), 800);
        // The old button goes away with its row, so the focus has to land inside the new row. It
        // is polled because it may move after the row appears.
        QTRY_VERIFY(rows->cardOf(id)->isAncestorOf(window->focusWidget()));
        QCOMPARE(qobject_cast<QAbstractButton *>(window->focusWidget())->text(), QStringLiteral("Valider"));
    }

    // A refused change shows the server's message, an unexpected error the generic text;
    // neither fetches the overview again.
    void eventChangeErrors_data()
    {
        QTest::addColumn<int>("putStatus");
        QTest::addColumn<QByteArray>("matchAnswer");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << 403 << QByteArray() << QStringLiteral("Action non autorisée.");
        // The change itself succeeds with 204, but the match read afterwards has an array where
        // its id should be a number. That failure carries no server message, hence the generic
        // text.
        QTest::newRow("unreadable match")
            << 204 << QByteArray(R"({"id": [5]})") << QStringLiteral("Une erreur est survenue.");
    }

    void eventChangeErrors()
    {
        QFETCH(int, putStatus);
        QFETCH(QByteArray, matchAnswer);
        QFETCH(QString, message);
        Page page(creator, 1, "[" + detailEventJson(1) + "]");
        QTRY_VERIFY(page.loaded());
        page.selectTab(MatchDetailScreen::events);
        page.f.server.setRoute("PUT", kEventPath,
                               putStatus == 204
                                   ? ScriptedResponse::empty(204)
                                   : ScriptedResponse::json(putStatus, R"({"message": "Action non autorisée."})"));
        page.f.server.setRoute("GET", QStringLiteral("/api/matches/5"), ScriptedResponse::json(200, matchAnswer));
        // Counted before the click, so the first load is included and any further fetch would
        // raise the number.
        const qsizetype overviews = page.f.server.requestsTo(kDetailOverviewPath).size();
        buttonReading(*page.screen(), QStringLiteral("Annuler"))->click();
        // Waiting for the message first means the change has been answered by the time the
        // requests are counted.
        QTRY_COMPARE(snackText(page.screen()), message);
        QCOMPARE(page.f.server.requestsTo(kDetailOverviewPath).size(), overviews);
    }
};

// Supplies the program's entry point for this test class. The moc file is included after it
// because a Q_OBJECT class declared in a .cpp file needs its generated code in the same
// translation unit.
KELZA_TEST_MAIN(TestMatchDetailScreen)
#include "tst_match_detail_screen.moc"
