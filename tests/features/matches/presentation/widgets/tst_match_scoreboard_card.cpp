/*
 * Checks the scoreboard card of a match by building it from one fixture match, changing a few
 * fields and reading the child widgets back by object name. The fixture carries the cases that
 * matter for the score: a goal that does not count, a card, a double scorer and a scorer without a
 * name. The tests therefore depend on its exact contents, and changing an event changes the
 * expected score and scorer lines. Tests that measure positions or take pictures put the card in a
 * shown frame first, so that its layout has run.
 */
#include "match_widgets_fixture.h"

#include "features/matches/presentation/widgets/match_scoreboard_card.h"
#include "platform/ui/label.h"
#include "shared/widgets/card_parts.h"
#include "shared/widgets/label_badge.h"
#include "shared/widgets/match_status_badge.h"
#include "shared/widgets/pill_text.h"
#include "shared/widgets/scaled_down_label.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;

namespace {

// The first names come before the last name here, the reverse of their order in PersonRef. Every
// event gets player id 1, so the tests tell scorers apart by name alone. Without a last name the
// card shows the first names only, as for "Yao".
GameEvent matchEvent(qint64 team, const QString &type, qint64 statut, const QString &prenoms, const QString &nom = {})
{
    GameEvent event;
    event.idEquipe = team;
    event.jeu = type;
    event.statut = statut;
    event.player = PersonRef{1, nom, prenoms, std::nullopt};
    return event;
}

// A finished match between two named clubs, in a competition, on a named field: no score rows,
// so its valid goals count (3 for home, one of them by an unnamed player, 1 for away).
MatchGame fixtureMatch()
{
    MatchGame match;
    match.id = 5;
    // The events are matched to a side by these two ids, so they must agree with the team numbers
    // given to matchEvent below.
    match.idEquipeDomicile = 10;
    match.idEquipeExterieur = 20;
    match.statut = 3;
    match.dateDebut = u"2025-01-06"_qs;
    match.heureDebut = u"9:30:00"_qs;
    match.categorie = u"U17"_qs;
    match.homeTeam = MatchTeamRef{10, u"AS Lagune"_qs, std::nullopt, std::nullopt};
    // The ampersand and the tags are there to show that a name is displayed literally.
    match.awayTeam = MatchTeamRef{20, u"Étoile & Fils <b>FC</b>"_qs, std::nullopt, std::nullopt};
    match.competition = MatchCompetitionRef{3, u"Coupe du Plateau"_qs};
    match.field = MatchFieldRef{8, u"Stade Municipal"_qs, std::nullopt, std::nullopt};
    // A goal with statut 0 and a yellow card sit among the away events and must not count, which
    // leaves Yao's goal as the only one. The last home goal has no player name: it counts in the
    // score but gives no scorer line.
    match.gameEvents = QList<GameEvent>{
        matchEvent(10, u"Buts Marqués"_qs, 1, u"Awa"_qs, u"Koné"_qs),
        matchEvent(20, u"Buts Marqués"_qs, 0, u"Annulé"_qs),
        matchEvent(20, u"Cartons Jaunes"_qs, 1, u"Carton"_qs),
        matchEvent(20, u"Buts Marqués"_qs, 1, u"Yao"_qs),
        matchEvent(10, u"Buts Marqués"_qs, 1, u"Awa"_qs, u"Koné"_qs),
        matchEvent(10, u"Buts Marqués"_qs, 1, QString()),
    };
    return match;
}

// Gives an empty string when no label has that name, so comparing with an empty string accepts
// both a missing label and a blank one. The search goes through all descendants and stops at the
// first match; both sides use "teamName", so callers pass the side's widget as root.
QString labelText(const QWidget &root, const QString &name)
{
    const QLabel *label = root.findChild<QLabel *>(name);
    return label ? label->text() : QString();
}

// Gives an empty list when the side has no scorers widget. The lines come in the order of the
// child widgets, which the tests compare with the order of the events.
QStringList scorerLines(const QWidget &card, const QString &side)
{
    QStringList lines;
    if (const QWidget *scorers = card.findChild<QWidget *>(side))
        for (const QLabel *line : scorers->findChildren<QLabel *>(u"scorer"_qs))
            lines.append(line->text());
    return lines;
}

} // namespace

class TestMatchScoreboardCard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }
    void init() { test::useTheme(false); }

    void scoreForEachStatus_data()
    {
        QTest::addColumn<qint64>("statut");
        QTest::addColumn<QString>("score");
        QTest::addColumn<QColor>("textColor");
        QTest::addColumn<QString>("badge");
        // Only code 0 hides the score, even though the fixture has goals. An unknown code such as
        // 9 shows the score in the plain colour, while its badge falls back to the one for a match
        // to come.
        QTest::newRow("to come") << qint64(0) << u"VS"_qs << QColor(0x0B2540) << u"À venir"_qs;
        QTest::newRow("live") << qint64(1) << u"3  -  1"_qs << QColor(0xE53E4D) << u"EN DIRECT"_qs;
        QTest::newRow("cancelled") << qint64(2) << u"3  -  1"_qs << QColor(0x0B2540) << u"Annulé"_qs;
        QTest::newRow("finished") << qint64(3) << u"3  -  1"_qs << QColor(0x0B2540) << u"Terminé"_qs;
        QTest::newRow("unknown code") << qint64(9) << u"3  -  1"_qs << QColor(0x0B2540) << u"À venir"_qs;
    }

    void scoreForEachStatus()
    {
        QFETCH(qint64, statut);
        QFETCH(QString, score);
        QFETCH(QColor, textColor);
        QFETCH(QString, badge);
        MatchGame match = fixtureMatch();
        match.statut = statut;
        const MatchScoreboardCard card(nullptr, match);
        const PillText *pill = card.findChild<PillText *>(u"score"_qs);
        QCOMPARE(pill->label()->text(), score);
        QCOMPARE(pill->textColor(), textColor);
        // Live puts the red at alpha 20 of 255 behind the text, a faint tint; the other codes use
        // an opaque grey.
        QCOMPARE(pill->fill(), statut == 1 ? QColor(0xE5, 0x3E, 0x4D, 20) : QColor(0xF0F2F5));
        QCOMPARE(card.findChild<MatchStatusBadge *>()->label(), badge);
    }

    void competitionOrFriendlyBadges()
    {
        const MatchScoreboardCard inCompetition(nullptr, fixtureMatch());
        const auto *competition = inCompetition.findChild<LabelBadge *>(u"competitionBadge"_qs);
        QCOMPARE(competition->label(), u"Coupe du Plateau"_qs);
        QCOMPARE(competition->color(), QColor(0x16A34A));
        QCOMPARE(competition->icon(), u"emoji_events"_qs);
        QCOMPARE(inCompetition.findChild<LabelBadge *>(u"categoryBadge"_qs)->label(), u"U17"_qs);

        MatchGame friendly = fixtureMatch();
        friendly.competition.reset();
        // Both the competition and its id are cleared, so nothing ties the match to a competition
        // and the card must call it a friendly.
        friendly.idCompetition.reset();
        // An empty category must leave its badge out altogether, not show an empty one.
        friendly.categorie = QString();
        const MatchScoreboardCard card(nullptr, friendly);
        const auto *badge = card.findChild<LabelBadge *>(u"competitionBadge"_qs);
        QCOMPARE(badge->label(), u"Match amical"_qs);
        QCOMPARE(badge->color(), QColor(0xF59E0B));
        QCOMPARE(badge->icon(), u"handshake"_qs);
        QVERIFY(!card.findChild<LabelBadge *>(u"categoryBadge"_qs));
    }

    void teamsDateAndTime()
    {
        const MatchScoreboardCard card(nullptr, fixtureMatch());
        QCOMPARE(labelText(*card.findChild<QWidget *>(u"homeSide"_qs), u"teamName"_qs), u"AS Lagune"_qs);
        // A club's name is shown as written, never as markup.
        const auto *away = card.findChild<QWidget *>(u"awaySide"_qs)->findChild<ui::Label *>(u"teamName"_qs);
        QCOMPARE(away->text(), u"Étoile & Fils <b>FC</b>"_qs);
        QCOMPARE(away->textFormat(), Qt::PlainText);
        QCOMPARE(labelText(card, u"date"_qs), u"6 janv. 2025"_qs);
        // The fixture's "9:30:00" gets a leading zero and loses its seconds.
        QCOMPARE(labelText(card, u"time"_qs), u"09:30"_qs);

        // Without teams, date or time the card still builds: the sides get generic names and the
        // date a dash, while the time is blank or has no label.
        MatchGame unnamed = fixtureMatch();
        unnamed.homeTeam.reset();
        unnamed.awayTeam.reset();
        unnamed.dateDebut.reset();
        unnamed.heureDebut.reset();
        const MatchScoreboardCard fallback(nullptr, unnamed);
        QCOMPARE(labelText(*fallback.findChild<QWidget *>(u"homeSide"_qs), u"teamName"_qs), u"Domicile"_qs);
        QCOMPARE(labelText(*fallback.findChild<QWidget *>(u"awaySide"_qs), u"teamName"_qs), u"Extérieur"_qs);
        QCOMPARE(labelText(fallback, u"date"_qs), u"—"_qs);
        QCOMPARE(labelText(fallback, u"time"_qs), QString());
    }

    // Valid goals only, in the events' order, a double scorer twice, unnamed players left out;
    // the away side's lines end at its right edge.
    void scorersOfEachSide()
    {
        auto *card = new MatchScoreboardCard(nullptr, fixtureMatch());
        test::PageFrame frame(card, 800);
        // The alignment check below needs final geometry, which exists once the frame is shown and
        // laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QCOMPARE(scorerLines(*card, u"homeScorers"_qs), (QStringList{u"Awa Koné"_qs, u"Awa Koné"_qs}));
        QCOMPARE(scorerLines(*card, u"awayScorers"_qs), QStringList{u"Yao"_qs});
        const QWidget *away = card->findChild<QWidget *>(u"awayScorers"_qs);
        const QLabel *yao = away->findChild<QLabel *>(u"scorer"_qs);
        QCOMPARE(yao->accessibleName(), u"⚽ Yao"_qs);
        // A widget's geometry is relative to its parent, so this compares like with like as long
        // as the line is a direct child of the scorers widget. One pixel of difference is allowed.
        QVERIFY(qAbs(yao->geometry().right() - away->contentsRect().right()) <= 1);

        // With a goal that does not count as the only event, neither side gets a scorers widget,
        // not even an empty one.
        MatchGame cancelledOnly = fixtureMatch();
        cancelledOnly.gameEvents = QList<GameEvent>{matchEvent(10, u"Buts Marqués"_qs, 0, u"Awa"_qs)};
        const MatchScoreboardCard none(nullptr, cancelledOnly);
        QVERIFY(!none.findChild<QWidget *>(u"homeScorers"_qs));
        QVERIFY(!none.findChild<QWidget *>(u"awayScorers"_qs));
    }

    void fieldLineOnlyWithAName()
    {
        const MatchScoreboardCard card(nullptr, fixtureMatch());
        QCOMPARE(labelText(card, u"field"_qs), u"Stade Municipal"_qs);
        QVERIFY(card.findChild<CardDivider *>());

        // A field with an id but no name is treated as no field at all, and the divider goes along
        // with the line.
        for (const std::optional<MatchFieldRef> &field :
             {std::optional<MatchFieldRef>(), std::optional<MatchFieldRef>(MatchFieldRef{8, std::nullopt, {}, {}})}) {
            MatchGame match = fixtureMatch();
            match.field = field;
            const MatchScoreboardCard without(nullptr, match);
            QVERIFY(!without.findChild<QLabel *>(u"field"_qs));
            QVERIFY(!without.findChild<CardDivider *>());
        }
    }

    void tapRunsTheAction()
    {
        int taps = 0;
        MatchScoreboardCard card(nullptr, fixtureMatch(), [&taps] { ++taps; });
        card.show();
        // The point is in the card's own coordinates, 5 pixels under the middle of its top edge,
        // so the card must react close to its border too. One click must run the action exactly
        // once.
        QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(card.width() / 2, 5));
        QCOMPARE(taps, 1);
    }

    // Three widths in two themes make six rows, and renders runs once for each.
    void renders_data() { test::addShotRows(); }

    void renders()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        test::useTheme(dark);
        MatchGame live = fixtureMatch();
        live.statut = 1;
        MatchGame toCome = fixtureMatch();
        toCome.statut = 0;
        toCome.gameEvents.reset();
        toCome.competition.reset();
        // Writing through the optional is valid because the fixture always sets the home team.
        toCome.homeTeam->nom = u"Association Sportive des Travailleurs du Port Autonome"_qs;
        auto *cards = new QWidget;
        auto *column = new QVBoxLayout(cards);
        column->addWidget(new MatchScoreboardCard(nullptr, fixtureMatch()));
        column->addWidget(new MatchScoreboardCard(nullptr, live));
        // This card must stay the last one added: the check below takes the last home side it
        // finds to reach the long name.
        column->addWidget(new MatchScoreboardCard(nullptr, toCome));
        // The frame owns the three cards through their container and deletes them when the test
        // ends. Its width is the row's, so at 600 the long name has the least room.
        test::PageFrame frame(cards, width);
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        const QImage shot = test::saveShot(frame, u"scoreboard"_qs, dark);
        QVERIFY(!shot.isNull());
        // The long name takes two lines at most and stays within its side.
        const auto *home =
            cards->findChildren<QWidget *>(u"homeSide"_qs).last()->findChild<ui::Label *>(u"teamName"_qs);
        QVERIFY(home->shownLines().size() <= 2);
    }
};

KELZA_TEST_MAIN(TestMatchScoreboardCard)
#include "tst_match_scoreboard_card.moc"
