/*
 * Checks the plain functions behind the match detail page: which buttons a viewer gets, the score
 * and statistics texts, the names, the event styles, the best players and the selection list. They
 * take values and return values, so no screen, server or cache is set up. Small builders make a
 * match, a ranking row or a player with just the fields a rule reads. Data-driven tests pair a
 * _data() table with the check of the same name.
 */
#include "core/constants/app_theme.h"
#include "features/matches/presentation/match_detail/match_detail_rules.h"
#include "platform/json/json_codec.h"
#include "shared/widgets/ranking_highlight_card.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"

#include <QTest>

using namespace kelza;
using namespace kelza::match_detail;

// Qt Test stores table columns as QVariant, so these types need a metatype for addColumn and
// QFETCH. The macro has to stand outside any namespace, hence the full names.
Q_DECLARE_METATYPE(kelza::match_detail::ActionButtons)
Q_DECLARE_METATYPE(kelza::match_detail::Viewer)

namespace {

constexpr qint64 kCreatorId = 2;
constexpr qint64 kAnnouncerId = 9;

// The creator and the announcer are two different users, so a rule can be seen to apply to one and
// not the other. Team 10 plays at home and 20 away, which the score test relies on.
MatchGame match(qint64 statut)
{
    MatchGame game;
    game.id = 12;
    game.idUtilisateur = kCreatorId;
    game.idEquipeDomicile = 10;
    game.idEquipeExterieur = 20;
    game.idAnnonciateurPublic = kAnnouncerId;
    game.statut = statut;
    return game;
}

MatchPlayerRank rank(const QString &name, qint64 buts, qint64 cr = 0)
{
    MatchPlayerRank row;
    row.name = name;
    row.buts = buts;
    row.CR = cr;
    return row;
}

SelectedPlayer player(qint64 id, std::optional<QString> poste, std::optional<qint64> age, qint64 statut = 0)
{
    SelectedPlayer selected;
    selected.id = id;
    selected.name = QStringLiteral("Joueur %1").arg(id);
    selected.poste = std::move(poste);
    selected.age = age;
    selected.statut = statut;
    return selected;
}

} // namespace

class TestMatchDetailRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows combine who looks with the state of the match. The four positional values show two
    // limits: the second turns off when the match is finished (statut 3), even for the creator and
    // the administrator, and the fourth is on just for the creator of a match to come (statut 0).
    // The announcer and the administrator get the first three before the match.
    void actionBar_data()
    {
        QTest::addColumn<Viewer>("viewer");
        QTest::addColumn<qint64>("statut");
        QTest::addColumn<ActionButtons>("buttons");

        const Viewer visitor;
        const Viewer member{qint64(40)};
        const Viewer owner{kCreatorId};
        const Viewer announcing{kAnnouncerId};
        const Viewer admin{qint64(1), true};
        QTest::newRow("visitor") << visitor << qint64(0) << ActionButtons{};
        // A signed-in user without a role in the match gets the follow button alone; the fields
        // not named stay false. The visitor, a default Viewer, does not get even that.
        QTest::newRow("member") << member << qint64(1) << ActionButtons{.follow = true};
        QTest::newRow("creator, to come") << owner << qint64(0) << ActionButtons{true, true, true, true};
        QTest::newRow("creator, live") << owner << qint64(1) << ActionButtons{true, true, true, false};
        QTest::newRow("creator, cancelled") << owner << qint64(2) << ActionButtons{true, true, true, false};
        QTest::newRow("creator, finished") << owner << qint64(3) << ActionButtons{true, false, true, false};
        QTest::newRow("announcer, to come") << announcing << qint64(0) << ActionButtons{true, true, true, false};
        QTest::newRow("administrator, to come") << admin << qint64(0) << ActionButtons{true, true, true, false};
        QTest::newRow("administrator, finished") << admin << qint64(3) << ActionButtons{true, false, true, false};
    }

    void actionBar()
    {
        QFETCH(Viewer, viewer);
        QFETCH(qint64, statut);
        QFETCH(ActionButtons, buttons);
        QCOMPARE(actionButtons(match(statut), viewer), buttons);
        // canAnnounce() must agree with the media button in each row, so the button is never
        // offered to someone the rule refuses, nor hidden from someone it allows.
        QCOMPARE(canAnnounce(match(statut), viewer), buttons.media);
    }

    // An kAnnouncerId id of 0 names nobody: a visitor whose uid is -1 never runs the match.
    void noAnnouncerRunsNothing()
    {
        MatchGame game = match(0);
        game.idAnnonciateurPublic = 0;
        // Here the announcer id and the viewer's id are both 0, so comparing the two alone would
        // wrongly make this viewer the announcer.
        QVERIFY(!canAnnounce(game, Viewer{qint64(0)}));
        QVERIFY(!canAnnounce(game, Viewer{}));
    }

    void score_data()
    {
        QTest::addColumn<qint64>("statut");
        QTest::addColumn<QString>("text");
        // The goals are the same in all rows, so the state of the match alone decides between "VS"
        // and the figures; a cancelled match keeps its score.
        QTest::newRow("to come, even with goals") << qint64(0) << "VS";
        QTest::newRow("live") << qint64(1) << "2 - 1";
        QTest::newRow("cancelled") << qint64(2) << "2 - 1";
        QTest::newRow("finished") << qint64(3) << "2 - 1";
    }

    void score()
    {
        QFETCH(qint64, statut);
        QFETCH(QString, text);
        MatchGame game = match(statut);
        const auto goal = [](qint64 id, qint64 team, qint64 valid) {
            GameEvent event;
            event.id = id;
            event.idEquipe = team;
            event.jeu = QStringLiteral("Buts Marqués");
            event.temps = QStringLiteral("10:00");
            event.statut = valid;
            return event;
        };
        // Team 10 has two goals with statut 1, team 20 one with statut 1 and one with statut 0.
        // The last is not counted, which gives "2 - 1" and not "2 - 2".
        game.gameEvents = QList<GameEvent>{goal(1, 10, 1), goal(2, 10, 1), goal(3, 20, 1), goal(4, 20, 0)};
        QCOMPARE(scoreText(game), text);
    }

    // Each side lists only some labels, and not the same ones, so the result must fill every gap
    // with 0 and still give all ten lines in their fixed order.
    void statisticsFromIncompleteCounts()
    {
        MatchOverview overview;
        overview.match = match(1);
        // Labels are matched exactly, accents and capitals included. The entry of 50 is large so
        // that it would show at once if it were added to the shots on target.
        overview.homeStats = {{QStringLiteral("Tirs Cadrés"), 3},
                              {QStringLiteral("Tirs non Cadrés"), 2},
                              {QStringLiteral("Corners"), 4},
                              {QStringLiteral("tirs cadrés"), 50}};
        overview.awayStats = {{QStringLiteral("Tirs au But"), 1}, {QStringLiteral("Cartons Rouges"), 1}};
        overview.homePossession = 55.5;
        overview.awayPossession = 44.5;

        const QList<StatLine> lines = statLines(overview);
        QStringList labels;
        for (const StatLine &line : lines)
            labels.append(line.label);
        QCOMPARE(labels,
                 (QStringList{"Buts", "Tirs", "Pénalty", "Tirs cadrés", "Tirs non cadrés", "Coups francs", "Corners",
                              "Cartons jaunes", "Cartons rouges", "Possession"}));
        // The match has no events, so its goals are 0 on both sides.
        QCOMPARE(lines.at(0), (StatLine{"Buts", 0, 0}));
        // Both kinds of shots; a label in other capitals counts for nothing.
        QCOMPARE(lines.at(1), (StatLine{"Tirs", 5, 0}));
        // "Tirs au But" counts as a penalty and not as a shot: the away side has 1 here and still
        // 0 in the "Tirs" line above, where the home side has 3 + 2 = 5.
        QCOMPARE(lines.at(2), (StatLine{"Pénalty", 0, 1}));
        QCOMPARE(lines.at(3), (StatLine{"Tirs cadrés", 3, 0}));
        QCOMPARE(lines.at(6), (StatLine{"Corners", 4, 0}));
        QCOMPARE(lines.at(8), (StatLine{"Cartons rouges", 0, 1}));
        // Possession comes from its own two fields instead of the counts and keeps its decimals;
        // the last value marks this line apart from the others.
        QCOMPARE(lines.at(9), (StatLine{"Possession", 55.5, 44.5, true}));
    }

    // The word " et " appears just between two names, so a missing first name must not leave it in
    // front of the second.
    void officialsJoined_data()
    {
        QTest::addColumn<std::optional<QString>>("first");
        QTest::addColumn<std::optional<QString>>("second");
        QTest::addColumn<QString>("text");
        const std::optional<QString> none;
        QTest::newRow("both") << std::optional<QString>("Sékou Camara") << std::optional<QString>("Ali Yao")
                              << "Sékou Camara et Ali Yao";
        QTest::newRow("the second only") << none << std::optional<QString>("Ali Yao") << "Ali Yao";
        QTest::newRow("none") << none << none << "";
    }

    void officialsJoined()
    {
        QFETCH(std::optional<QString>, first);
        QFETCH(std::optional<QString>, second);
        QFETCH(QString, text);
        QCOMPARE(joinedNames(first, second), text);
    }

    // The label alone chooses the color and the icon. "Debut de match" must be recognized without
    // its accent, but capitals matter: "buts marqués" falls to the neutral style, as an empty
    // label does.
    void eventStyles_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("icon");
        QTest::newRow("goal") << "Buts Marqués" << AppColors::success << "sports_soccer";
        QTest::newRow("pass") << "Passes Longues Réussies" << AppColors::success << "swap_horiz";
        QTest::newRow("penalty") << "Tirs au But" << AppColors::navy << "gps_fixed";
        QTest::newRow("off target") << "Tirs non Cadrés" << AppColors::danger << "block";
        QTest::newRow("corner") << "Corners" << AppExtraColors::navySoft << "outlined_flag";
        QTest::newRow("yellow") << "Cartons Jaunes" << AppColors::warning << "style";
        QTest::newRow("start without accent") << "Debut de match" << AppColors::primary << "play_circle";
        QTest::newRow("resume") << "Reprise de match" << AppColors::primary << "play_circle";
        QTest::newRow("pause") << "Pause" << AppColors::warning << "pause_circle";
        QTest::newRow("end") << "Fin de match" << AppColors::danger << "stop_circle";
        QTest::newRow("other capitals") << "buts marqués" << AppColors::textSecondary << "bolt";
        QTest::newRow("empty") << "" << AppColors::textSecondary << "bolt";
    }

    void eventStyles()
    {
        QFETCH(QString, label);
        QFETCH(QColor, color);
        QFETCH(QString, icon);
        const EventStyle style = eventStyle(label);
        // The color is a function of the theme, so it has to be set before the next line calls it;
        // QVERIFY leaves the test if it is not.
        QVERIFY(style.color);
        QCOMPARE(style.color(AppTheme::lightTheme()), color);
        QCOMPARE(style.icon, icon);
    }

    // The second argument is a pointer to the field to compare, so one function serves every
    // ranking. Yao and Bamba both have 2 goals and Yao comes first in the list, so a later equal
    // value must not replace the leader.
    void leaders()
    {
        const QList<MatchPlayerRank> rankings = {rank("Koné", 1), rank("Yao", 2), rank("Bamba", 2), rank("Diallo", 0)};
        // The first listed wins a tie; a highest value of 0 names nobody.
        QCOMPARE(bestRanked(rankings, &RankedPlayer::buts)->name, QStringLiteral("Yao"));
        QVERIFY(!bestRanked(rankings, &RankedPlayer::CR));
        QVERIFY(!bestRanked(QList<MatchPlayerRank>(), &RankedPlayer::buts));
        // No goals but a CR of 1: the field asked for decides alone, whatever the others hold.
        QCOMPARE(bestRanked(QList{rank("Koné", 0, 1)}, &RankedPlayer::CR)->name, QStringLiteral("Koné"));
        // A lone negative value is still the highest in its list, so the rule has to ask for more
        // than 0 and not merely for a value different from 0.
        QVERIFY(!bestRanked(QList{rank("Koné", -3)}, &RankedPlayer::buts));
    }

    // The separator " | " and the unit "ans" depend on what is present: an age alone has no
    // separator before it, a post alone none after it, and neither gives an empty text.
    void subtitles_data()
    {
        QTest::addColumn<std::optional<QString>>("poste");
        QTest::addColumn<std::optional<qint64>>("age");
        QTest::addColumn<QString>("text");
        QTest::newRow("both") << std::optional<QString>("Gardien de But") << std::optional<qint64>(19)
                              << "Gardien de But | 19 ans";
        QTest::newRow("age only") << std::optional<QString>() << std::optional<qint64>(19) << "19 ans";
        QTest::newRow("post only") << std::optional<QString>("Défenseur") << std::optional<qint64>() << "Défenseur";
        QTest::newRow("neither") << std::optional<QString>() << std::optional<qint64>() << "";
    }

    void subtitles()
    {
        QFETCH(std::optional<QString>, poste);
        QFETCH(std::optional<qint64>, age);
        QFETCH(QString, text);
        QCOMPARE(playerSubtitle(player(1, poste, age)), text);
    }

    // The player is found by id, not by position: id 3 stands at index 2. Comparing whole lists
    // shows that the order and the other players are unchanged.
    void aToggledPlayerKeepsItsPlace()
    {
        const QList<SelectedPlayer> players = {player(1, "Gardien de But", 19), player(2, std::nullopt, 21, 1),
                                               player(3, "Défenseur", std::nullopt)};
        QList<SelectedPlayer> expected = players;
        expected[2].statut = 1;
        QCOMPARE(withStatut(players, 3, 1), expected);
        // Sets the expected list up for the way back: player 2 starts with statut 1, and
        // withStatut() must also be able to return a player to 0.
        expected[1].statut = 0;
        QCOMPARE(withStatut(expected, 2, 0).at(1).statut, 0);
        // An id that is not in the list changes nothing and adds nobody.
        QCOMPARE(withStatut(players, 99, 1), players);
    }
};

KELZA_TEST_GUILESS_MAIN(TestMatchDetailRules)
#include "tst_match_detail_rules.moc"
