/*
 * Checks the membership card: its texts, the square code drawn from the member's id, the turn
 * between its two faces, and when the screen asks for a member or rebuilds the card. The text,
 * code and transform tests call plain functions on records, ids and sizes. The screen tests run
 * over a scripted server and wait for the card before they touch it; most of them open it through
 * start(). Turns are not timed: turnTo() stops the running animation and places it at a chosen
 * moment, so the face shown there can be checked at once.
 */
#include "../../home/presentation/shell_fixture.h"

#include "features/players/application/players_providers.h"
#include "features/players/presentation/membership_card_screen.h"
#include "features/players/presentation/widgets/flip_card.h"
#include "features/players/presentation/widgets/member_code.h"
#include "features/players/presentation/widgets/membership_card.h"
#include "platform/json/json_codec.h"
#include "platform/ui/button.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/error_state.h"
#include "support/people_widgets_fixture.h"
#include "support/test_main.h"

#include <QPointer>
#include <QTest>
#include <QVariantAnimation>

using namespace kelza;
using kelza::test::ScriptedResponse;
using kelza::test::Session;
using kelza::test::ShellFixture;

namespace {

// The member fixture signs in user 2.
const QString kMemberPath = QStringLiteral("/api/users/2");

// The team has a name but no logo, and the position has no statut, so it counts as active. The
// e-mail is also the text that the reload test replaces.
const QByteArray kMember = R"({"id":2,"nom":"Koné","prenoms":"Issa","email":"issa@club.test",
    "telephone":"0701","date_inscription":"2024-03-05",
    "positions":[{"id":1,"id_utilisateur":2,"poste":"Attaquant","type":"Joueurs","categorie":"Senior",
                  "numero_de_maillot":9,"team":{"nom":"AS Lagune"}}]})";

// Holds only the id and the names, to reach every fallback text of the card.
const QByteArray kWithoutPosition = R"({"id":2,"nom":"Koné","prenoms":"Issa"})";

PlayerUser userFrom(const QByteArray &json)
{
    return PlayerUser::fromJson(json::parseJson(json).as_object());
}

QString textOf(const QWidget *root, const QString &name)
{
    if (const auto *elided = root->findChild<ElidedLabel *>(name))
        return elided->fullText();
    const auto *label = root->findChild<QLabel *>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

// Each screen test gets its own fixture and screen, which cleanup() removes after every row.
// Because some tests build them by hand, start() is a convenience for a signed-in or settled
// session and not a step that all tests share.
class TestMembershipCardScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::preparePeopleWidgets(); }
    void cleanup();

    void memberNumbers_data();
    void memberNumbers();
    void postLines_data();
    void postLines();
    void codeFollowsTheIdAlone();
    void codeTakesOneDrawPerCellInOrder();
    void cardShowsBothFaces();
    void memberWithoutPosition();
    void turnTransform_data();
    void turnTransform();
    void turnReachesTheBackAndReturns();
    void secondTapReversesFromWhereTheTurnStands();
    void signedOutAsksForUserZeroOnly();
    void reloadRebuildsTheCardOnlyForAChangedMember_data();
    void reloadRebuildsTheCardOnlyForAChangedMember();
    void asksNobodyBeforeTheSignInIsConfirmed();

private:
    void start(Session session, const QByteArray &member = kMember);
    // Runs the turn to `ms` of its course without the wall clock.
    void turnTo(int ms)
    {
        QVariantAnimation *animation = m_screen->card()->animation();
        // A turn must already be under way, since a stopped animation cannot be paused. Once
        // paused it no longer advances on its own, yet setCurrentTime() still updates its value,
        // and reaching the full duration ends it.
        animation->pause();
        animation->setCurrentTime(ms);
    }

    std::unique_ptr<ShellFixture> m_f;
    std::unique_ptr<MembershipCardScreen> m_screen;
};

void TestMembershipCardScreen::cleanup()
{
    // The screen uses the fixture's container and has to go first.
    m_screen.reset();
    m_f.reset();
}

void TestMembershipCardScreen::start(Session session, const QByteArray &member)
{
    m_f = std::make_unique<ShellFixture>(session);
    m_f->server.setRoute("GET", kMemberPath, ScriptedResponse::json(200, member));
    // Waiting here means that the screen starts with a known member. The test of an unconfirmed
    // sign-in does not use this method for that very reason.
    QTRY_VERIFY(m_f->status() != SignInStatus::unknown);
    m_screen = std::make_unique<MembershipCardScreen>(m_f->container);
    m_screen->resize(700, 900);
    m_screen->show();
}

void TestMembershipCardScreen::memberNumbers_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("number");
    // The number is padded with zeros to six digits, so 42 becomes 000042, and a longer id is
    // written in full, never cut.
    QTest::newRow("small id") << qint64(42) << u"N° adhérent  KELZA-000042"_qs;
    QTest::newRow("six digits") << qint64(123456) << u"N° adhérent  KELZA-123456"_qs;
    QTest::newRow("seven digits, written whole") << qint64(1234567) << u"N° adhérent  KELZA-1234567"_qs;
    QTest::newRow("nobody") << qint64(0) << u"N° adhérent  KELZA-000000"_qs;
}

void TestMembershipCardScreen::memberNumbers()
{
    QFETCH(qint64, id);
    QFETCH(QString, number);
    QCOMPARE(membership_card::memberNumber(id), number);
}

void TestMembershipCardScreen::postLines_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("front");
    QTest::addColumn<QString>("back");
    QTest::newRow("main position") << kMember << u"Attaquant"_qs << u"Joueurs  ·  Attaquant"_qs;
    // The profession stands in for the post on the front only. The back takes its text from the
    // position, so without one it shows the default type and an empty post, with the separator
    // kept.
    QTest::newRow("no position, a profession")
        << QByteArray(R"({"id":2,"profession":"Comptable"})") << u"Comptable"_qs << u"Membre  ·  "_qs;
    QTest::newRow("nothing") << kWithoutPosition << u"Membre"_qs << u"Membre  ·  "_qs;
    // A position without type or post gives the same lines as no position at all.
    QTest::newRow("position without type or post")
        << QByteArray(R"({"id":2,"positions":[{"id":1,"categorie":"Cadet"}]})") << u"Membre"_qs << u"Membre  ·  "_qs;
    // The first position has statut 0 and is passed over; the second has no statut, counts as
    // active and supplies both lines.
    QTest::newRow("the active position first")
        << QByteArray(R"({"id":2,"positions":[{"id":1,"poste":"Arbitre","type":"Postes Match","statut":0},
                                               {"id":2,"poste":"Trésorier","type":"Personnel Administratif"}]})")
        << u"Trésorier"_qs << u"Personnel Administratif  ·  Trésorier"_qs;
}

void TestMembershipCardScreen::postLines()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, front);
    QFETCH(QString, back);
    QCOMPARE(membership_card::frontPostLine(userFrom(json)), front);
    QCOMPARE(membership_card::backPostLine(userFrom(json)), back);
}

void TestMembershipCardScreen::codeFollowsTheIdAlone()
{
    // The same id draws the same square on every run; other ids differ outside the corners.
    QCOMPARE(member_code::cells(42), member_code::cells(42));
    QVERIFY(member_code::cells(42) != member_code::cells(43));
    // From zero to the largest id, the corner squares must come out the same, whatever the id's
    // own cells are.
    for (const qint64 id : {qint64(0), qint64(42), qint64(1234567), std::numeric_limits<qint64>::max()}) {
        // Cells are stored row by row, so row 4, column 10 of the fifteen by fifteen square is bit
        // 4 * 15 + 10 = 70.
        const QBitArray cells = member_code::cells(id);
        for (int row = 0; row < member_code::kSide; ++row)
            for (int column = 0; column < member_code::kSide; ++column)
                if (member_code::inCornerSquare(row, column))
                    QCOMPARE(cells.testBit(row * member_code::kSide + column),
                             member_code::cornerCellIsDark(row, column));
    }
    // The pattern is fixed for good: the same on every run and every machine.
    QString rows;
    const QBitArray fortyTwo = member_code::cells(42);
    for (int i = 0; i < member_code::kCells; ++i)
        rows += QLatin1Char(fortyTwo.testBit(i) ? '#' : '.');
    // A change to the seed, the generator, the drawing order or the corner squares breaks this
    // comparison, and would also change the code on cards already shown to members.
    QCOMPARE(rows,
             QStringLiteral("######.#.######"
                            "#...#.###.#...#"
                            "#.#.#######.#.#"
                            "#...###..##...#"
                            "######.########"
                            "..#.#.#....#.##"
                            ".##.##...#...##"
                            "...#####.###.#."
                            "###...#..###..#"
                            ".#.#.#...##.#.#"
                            "#####.###....##"
                            "#...#..#.##.#.#"
                            "#.#.##.##......"
                            "#...###.#...###"
                            "######.#....#.#"));
    // The corner squares: an outer ring and a centre, the eight cells around it light;
    // none at the bottom right.
    QVERIFY(member_code::cornerCellIsDark(0, 0) && member_code::cornerCellIsDark(2, 2));
    // Both cells belong to the light ring between the centre and the outer ring.
    QVERIFY(!member_code::cornerCellIsDark(1, 1) && !member_code::cornerCellIsDark(2, 3));
    // The squares are five cells wide, so the bottom left one starts at row 10 and has its centre
    // at row 12, column 2.
    QVERIFY(member_code::cornerCellIsDark(0, 14) && member_code::cornerCellIsDark(12, 2));
    QVERIFY(!member_code::inCornerSquare(14, 14) && !member_code::inCornerSquare(7, 7));
    // Row 4, column 10 is the lowest and leftmost cell of the top right square; one row further
    // down is already outside it.
    QVERIFY(member_code::inCornerSquare(4, 10) && !member_code::inCornerSquare(5, 10));
}

void TestMembershipCardScreen::codeTakesOneDrawPerCellInOrder()
{
    // Draws 0 for the first cell outside the corners and 1 for every other: that cell
    // alone is dark besides the corner squares.
    int draws = 0;
    // A draw of 0 makes a cell dark. The counter reaches 5 at row 0, column 5, the first cell past
    // the corner square, because the five corner cells before it use up a draw as well.
    const QBitArray cells = member_code::cells([&draws] { return draws++ == 5 ? 0 : 1; });
    // There is one draw for each of the 15 * 15 cells, corners included. Skipping the corners
    // would shift every later draw and alter the pattern of every id.
    QCOMPARE(draws, 225);
    QVERIFY(cells.testBit(5));
    int dark = 0;
    // Turns the bit index back into row and column, then counts only the dark cells that the draws
    // decided.
    for (int i = 0; i < member_code::kCells; ++i)
        dark += !member_code::inCornerSquare(i / member_code::kSide, i % member_code::kSide) && cells.testBit(i);
    QCOMPARE(dark, 1);
    // The generator behind the card gives the same draws for the same seed.
    member_code::BitSource a(member_code::seedOf(7)), b(member_code::seedOf(7));
    // Two sources with one seed are compared over a whole square's worth of draws, so state shared
    // between them would show up as a difference.
    for (int i = 0; i < 225; ++i)
        QCOMPARE(a.next(), b.next());
    // The seed is a plain linear function of the id: 42 gives 332611.
    QCOMPARE(member_code::seedOf(42), quint64(42 * 7919 + 13));
}

void TestMembershipCardScreen::cardShowsBothFaces()
{
    start(Session::member);
    QTRY_VERIFY(m_screen->card() && m_screen->card()->isVisible());
    QCOMPARE(m_screen->memberId(), 2);
    QWidget *front = m_screen->card()->front();
    QWidget *back = m_screen->card()->back();
    // Both faces exist from the start and only one is visible, which is why the texts of the back
    // can be read before any turn.
    QVERIFY(front->isVisible() && !back->isVisible());
    // The front writes the family name in capitals, accent included, while the first names stay as
    // they were sent.
    QCOMPARE(textOf(front, u"nom"_qs), u"KONÉ"_qs);
    QCOMPARE(textOf(front, u"prenoms"_qs), u"Issa"_qs);
    QCOMPARE(textOf(front, u"frontPost"_qs), u"Attaquant"_qs);
    QCOMPARE(textOf(front, u"email"_qs), u"issa@club.test"_qs);
    // The telephone keeps the width it needs beside the e-mail.
    QCOMPARE(textOf(front, u"telephone"_qs), u"0701"_qs);
    const auto *telephone = front->findChild<QLabel *>(u"telephone"_qs);
    // The width is settled only once the layout has run, so the check waits for it.
    QTRY_VERIFY(telephone->width() >= telephone->fontMetrics().horizontalAdvance(u"0701"_qs));
    QCOMPARE(textOf(back, u"memberNumber"_qs), u"N° adhérent  KELZA-000002"_qs);
    QCOMPARE(textOf(back, u"detail Équipe"_qs), u"AS Lagune"_qs);
    QCOMPARE(textOf(back, u"detail Maillot"_qs), u"9"_qs);
    QCOMPARE(textOf(back, u"detail Membre depuis"_qs), u"5 mars 2024"_qs);
    // The logo's place is there as soon as there is a team, even though this team has no logo of
    // its own.
    QVERIFY(back->findChild<QWidget *>(u"teamLogo"_qs));
    QCOMPARE(m_screen->turnButton()->text(), u"Voir le verso"_qs);
    QVERIFY(test::shownTexts(*m_screen).contains(
        u"Présentez cette carte pour justifier de votre appartenance à votre équipe."_qs));
    // The card keeps its shape at any width, its content scaled to it.
    QCOMPARE(front->height(), qRound(front->width() / membership_card::kAspectRatio));
}

void TestMembershipCardScreen::memberWithoutPosition()
{
    start(Session::member, kWithoutPosition);
    QTRY_VERIFY(m_screen->card() && m_screen->card()->isVisible());
    QWidget *front = m_screen->card()->front();
    QWidget *back = m_screen->card()->back();
    QCOMPARE(textOf(front, u"frontPost"_qs), u"Membre"_qs);
    QCOMPARE(textOf(front, u"email"_qs), QString());
    QCOMPARE(textOf(back, u"backPost"_qs), u"Membre  ·  "_qs);
    // Each detail keeps its line and shows a dash when the record has no value for it.
    for (const QString &detail : {u"Équipe"_qs, u"Catégorie"_qs, u"Maillot"_qs, u"Membre depuis"_qs})
        QCOMPARE(textOf(back, u"detail "_qs + detail), u"—"_qs);
    QVERIFY(!back->findChild<QWidget *>(u"teamLogo"_qs));
}

void TestMembershipCardScreen::turnTransform_data()
{
    QTest::addColumn<qreal>("turn");
    QTest::addColumn<qreal>("leftX");
    QTest::addColumn<qreal>("rightX");
    QTest::addColumn<bool>("perspective");
    // A card 340 × 214: where the middles of its left and right edges are drawn.
    QTest::newRow("front at rest") << 0.0 << 0.0 << 340.0 << false;
    // Half way through, the card is seen from the side: both edges fall on the centre, 340 / 2 =
    // 170.
    QTest::newRow("edge on") << 0.5 << 170.0 << 170.0 << false;
    QTest::newRow("back at rest") << 1.0 << 0.0 << 340.0 << false;
    // The -1 values are never compared, because a perspective row is checked by the heights of its
    // edges and not by their positions.
    QTest::newRow("a quarter turn: one edge nearer") << 0.25 << -1.0 << -1.0 << true;
    QTest::newRow("three quarters: the back, nearer on the other side") << 0.75 << -1.0 << -1.0 << true;
}

void TestMembershipCardScreen::turnTransform()
{
    QFETCH(qreal, turn);
    QFETCH(qreal, leftX);
    QFETCH(qreal, rightX);
    QFETCH(bool, perspective);
    const QSizeF card(340, 214);
    const QTransform transform = FlipCard::turnTransform(turn, card);
    // These points lie at half the height, 214 / 2 = 107, on the line that the turn leaves in
    // place.
    const QPointF left = transform.map(QPointF(0, 107));
    const QPointF right = transform.map(QPointF(340, 107));
    // The turn is about the vertical axis through the centre: the middle line stays put.
    QCOMPARE(left.y(), 107.0);
    QCOMPARE(right.y(), 107.0);
    if (!perspective) {
        QVERIFY(qAbs(left.x() - leftX) < 1e-9 && qAbs(right.x() - rightX) < 1e-9);
        return;
    }
    // The left edge stays on the left even at three quarters, so the back is drawn the right way
    // round and not mirrored.
    QVERIFY(left.x() < right.x());
    // The height of an edge on screen is the distance between its mapped corners; it grows as the
    // edge comes nearer.
    const qreal leftHeight = transform.map(QPointF(0, 214)).y() - transform.map(QPointF(0, 0)).y();
    const qreal rightHeight = transform.map(QPointF(340, 214)).y() - transform.map(QPointF(340, 0)).y();
    // Turned away on one side and towards the viewer on the other: the edges differ.
    QVERIFY(qAbs(leftHeight - rightHeight) > 20);
    // Exactly one edge is taller than the card's own 214, so one is nearer than at rest and the
    // other farther.
    QVERIFY((leftHeight > 214) != (rightHeight > 214));
}

void TestMembershipCardScreen::turnReachesTheBackAndReturns()
{
    start(Session::member);
    QTRY_VERIFY(m_screen->card() && m_screen->card()->isVisible());
    FlipCard *card = m_screen->card();
    QTest::mouseClick(m_screen->turnButton(), Qt::LeftButton);
    // The state and the button's text change with the click, before the turn has moved; the button
    // names the side that the next click will show.
    QVERIFY(m_screen->isFlipped());
    QCOMPARE(m_screen->turnButton()->text(), u"Voir le recto"_qs);
    // The face changes at the middle of the turn, so the two checks stand 20 ms before and after
    // it.
    turnTo(FlipCard::kDurationMs / 2 - 20);
    QVERIFY(!card->showsBack());
    turnTo(FlipCard::kDurationMs / 2 + 20);
    QVERIFY(card->showsBack());
    turnTo(FlipCard::kDurationMs);
    QCOMPARE(card->turn(), 1.0);
    QVERIFY(card->back()->isVisible() && !card->front()->isVisible());
    // At rest the back reads the right way round: no turn left in its transform.
    QVERIFY(FlipCard::turnTransform(1.0, QSizeF(340, 214)).isIdentity());

    // A click on the card turns it back.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(m_screen->turnButton()->text(), u"Voir le verso"_qs);
    turnTo(FlipCard::kDurationMs);
    QCOMPARE(card->turn(), 0.0);
    QVERIFY(card->front()->isVisible() && !card->back()->isVisible());
}

void TestMembershipCardScreen::secondTapReversesFromWhereTheTurnStands()
{
    start(Session::member);
    QTRY_VERIFY(m_screen->card() && m_screen->card()->isVisible());
    FlipCard *card = m_screen->card();
    card->toggle();
    // The value reached is read back instead of being assumed, and checked to be past the middle
    // but short of the end, so the back is showing while the turn is unfinished.
    turnTo(400);
    const qreal reached = card->turn();
    QVERIFY(reached > 0.5 && reached < 1.0);
    QVERIFY(card->showsBack());
    card->toggle();
    // The second toggle starts from the angle reached and heads for 0. Starting from 1 instead
    // would make the card jump.
    QCOMPARE(card->animation()->startValue().toReal(), reached);
    QCOMPARE(card->animation()->endValue().toReal(), 0.0);
    QVERIFY(card->showsBack());
    turnTo(FlipCard::kDurationMs);
    QVERIFY(!card->showsBack() && !m_screen->isFlipped());
}

void TestMembershipCardScreen::reloadRebuildsTheCardOnlyForAChangedMember_data()
{
    QTest::addColumn<QByteArray>("member");
    QTest::addColumn<bool>("kept");
    QTest::newRow("the same member") << kMember << true;
    QTest::newRow("a new e-mail") << QByteArray(kMember).replace("issa@club.test", "issa@lagune.test") << false;
}

// A reload of an equal record keeps the card and the button under it; a changed record
// gets a new card, turned to the side shown.
void TestMembershipCardScreen::reloadRebuildsTheCardOnlyForAChangedMember()
{
    QFETCH(QByteArray, member);
    QFETCH(bool, kept);
    start(Session::member);
    QTRY_VERIFY(m_screen->card() && m_screen->card()->isVisible());
    // The guarded pointers become null if the card or its button is destroyed, which is how a
    // rebuild is told from a kept widget.
    const QPointer<FlipCard> card = m_screen->card();
    const QPointer<ui::Button> turn = m_screen->turnButton();
    // The card is turned before the reload, so that a newly built one has to take over the side
    // shown and not start again at the front.
    QTest::mouseClick(turn, Qt::LeftButton);
    turnTo(FlipCard::kDurationMs);
    // The new reply has to be set before the invalidation, which causes the second request.
    m_f->server.setRoute("GET", kMemberPath, ScriptedResponse::json(200, member));
    m_f->container.invalidate(userDetailProvider(2));
    QTRY_COMPARE(m_f->server.requestsTo(kMemberPath).size(), 2);
    QTRY_VERIFY(!m_screen->isLoading());
    // Delivers the pending deletions, so that a replaced card is really gone when the pointers are
    // read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(bool(card), kept);
    QCOMPARE(bool(turn), kept);
    QCOMPARE(m_screen->card() == card, kept);
    // The screen and the card each report the side, and after a rebuild they must still agree.
    QVERIFY(m_screen->isFlipped());
    QVERIFY(m_screen->card()->isFlipped());
    QCOMPARE(m_screen->turnButton()->text(), u"Voir le recto"_qs);
    QCOMPARE(textOf(m_screen->card()->front(), u"email"_qs), kept ? u"issa@club.test"_qs : u"issa@lagune.test"_qs);
}

void TestMembershipCardScreen::signedOutAsksForUserZeroOnly()
{
    m_f = std::make_unique<ShellFixture>(Session::none);
    // Nobody is signed in, so the id is 0 and the server answers that there is no such user; the
    // screen shows its error state and no card.
    m_f->server.setRoute("GET", u"/api/users/0"_qs,
                         ScriptedResponse::json(404, R"({"message":"Utilisateur introuvable."})"));
    QTRY_COMPARE(m_f->status(), SignInStatus::signedOut);
    m_screen = std::make_unique<MembershipCardScreen>(m_f->container);
    m_screen->show();
    QCOMPARE(m_screen->memberId(), 0);
    QTRY_VERIFY(m_screen->findChild<ErrorState *>());
    QVERIFY(!m_screen->card());
    QStringList paths;
    for (const test::RecordedRequest &request : m_f->server.requests())
        paths.append(request.path);
    // The whole list of requests is compared, so a request for anything else would fail the test
    // too.
    QCOMPARE(paths, QStringList{u"/api/users/0"_qs});
    // "Réessayer" asks again for the same member.
    ui::Button *retry = nullptr;
    // The button is found by its text among all the buttons of the screen.
    for (ui::Button *button : m_screen->findChildren<ui::Button *>())
        if (button->text() == u"Réessayer")
            retry = button;
    QVERIFY(retry);
    QTest::mouseClick(retry, Qt::LeftButton);
    QTRY_COMPARE(m_f->server.requestsTo(u"/api/users/0"_qs).size(), 2);
    QCOMPARE(m_f->server.requests().size(), 2);
}

void TestMembershipCardScreen::asksNobodyBeforeTheSignInIsConfirmed()
{
    m_f = std::make_unique<ShellFixture>(Session::member);
    m_f->server.setRoute("GET", kMemberPath, ScriptedResponse::json(200, kMember));
    // No event loop has run since the fixture was made, so the sign-in is still unconfirmed; any
    // wait added before this line could let it finish.
    QCOMPARE(m_f->status(), SignInStatus::unknown);
    m_screen = std::make_unique<MembershipCardScreen>(m_f->container);
    m_screen->show();
    // While the sign-in is unknown the screen must stay loading. Taking this state for signed out
    // would send a request for user 0, which the last checks rule out.
    QVERIFY(m_screen->isLoading());
    QTRY_VERIFY(m_screen->card() && m_screen->card()->isVisible());
    QCOMPARE(m_screen->memberId(), 2);
    QVERIFY(m_f->server.requestsTo(u"/api/users/0"_qs).isEmpty());
    // One request is enough: the confirmed sign-in starts the load and does not repeat it.
    QCOMPARE(m_f->server.requestsTo(kMemberPath).size(), 1);
}

KELZA_TEST_MAIN(TestMembershipCardScreen)
#include "tst_membership_card_screen.moc"
