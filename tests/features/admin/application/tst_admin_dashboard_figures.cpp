/*
 * Checks the functions that turn dashboard counts, dates, statuses and scores into the French
 * texts, tones and column counts of the admin dashboard. Each call takes plain values and its
 * result is compared at once, so the tests share no state and can run in any order. Cases with
 * many inputs come in pairs: a slot ending in _data fills a table, and Qt Test runs the slot of
 * the same name once for each row. Much of the checking concerns the difference between an absent
 * text and an empty one, and the inputs on either side of a limit.
 */
#include "features/admin/application/admin_dashboard_figures.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"

#include <QTest>

#include <limits>

using namespace kelza;
using namespace kelza::admin_dashboard;

namespace {

// An optional without a value, which is not the same as text(""): several functions treat the two
// differently. Being typed, it can be streamed into an optional column or compared with an
// optional result.
const std::optional<QString> noText;

// Wraps the literal in an optional because a column of type std::optional<QString> accepts exactly
// that type, while a bare literal would be streamed as a QString. An empty literal gives an
// optional that holds an empty string. Decoding as UTF-8 keeps the accented letters intact.
std::optional<QString> text(const char *value)
{
    return QString::fromUtf8(value);
}

} // namespace

class TestAdminDashboardFigures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The ten counts all differ, so a tile fed from the wrong field would show a wrong number. The
    // 40 goals appear in none of the expected values or hints.
    void tilesInOrderWithTheirPaths()
    {
        const QList<KpiTile> tiles = kpiTiles({.users = 120,
                                               .teams = 17,
                                               .fields = 13,
                                               .competitions = 6,
                                               .matches = 23,
                                               .matchesPlayed = 9,
                                               .activities = 8,
                                               .goals = 40,
                                               .matchesToday = 2,
                                               .newUsersThisMonth = 5});
        QStringList labels, values, paths;
        for (const KpiTile &tile : tiles) {
            labels.append(tile.label);
            values.append(tile.value);
            paths.append(tile.path);
        }
        QCOMPARE(labels, (QStringList{"Compétitions", "Équipes", "Terrains", "Utilisateurs", "Matchs", "Activités"}));
        QCOMPARE(values, (QStringList{"6", "17", "13", "120", "23", "8"}));
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE(paths,
                 (QStringList{"/admin/competitions", "/admin/teams", "/admin/fields", "/admin/users", "/calendar",
                              "/activities"}));
        // Tiles are addressed by position from here on: 3 is the users tile and 4 the matches
        // tile, as the label list above fixes.
        QCOMPARE(tiles.at(3).hint, text("+5 ce mois-ci"));
        QCOMPARE(tiles.at(4).hint, text("9 joués · 2 aujourd'hui"));
        // The four other tiles must have no hint at all; an empty string would fail this
        // comparison.
        for (const int plain : {0, 1, 2, 5})
            QCOMPARE(tiles.at(plain).hint, noText);
        QCOMPARE(tiles.at(0).tone, Tone::Amber);
        QCOMPARE(tiles.at(3).tone, Tone::Violet);
    }

    // Zero must still produce a complete hint, "+0 ce mois-ci", instead of dropping it. The large
    // count checks that 45678 is written without a thousands separator.
    void hintsOfZeroAndLargeCounts_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("users");
        QTest::addColumn<QString>("matches");
        QTest::newRow("zero") << qint64(0) << "+0 ce mois-ci"
                              << "0 joués · 0 aujourd'hui";
        QTest::newRow("tens of thousands, no grouping") << qint64(45678) << "+45678 ce mois-ci"
                                                        << "45678 joués · 45678 aujourd'hui";
    }

    // One count feeds all five fields; the fields left out play no part in the two tiles read
    // here.
    void hintsOfZeroAndLargeCounts()
    {
        QFETCH(qint64, count);
        QFETCH(QString, users);
        QFETCH(QString, matches);
        const QList<KpiTile> tiles = kpiTiles({.users = count,
                                               .matches = count,
                                               .matchesPlayed = count,
                                               .matchesToday = count,
                                               .newUsersThisMonth = count});
        // The expected string is wrapped so that both sides of the comparison have the same
        // optional type.
        QCOMPARE(tiles.at(3).hint, std::optional(users));
        QCOMPARE(tiles.at(4).hint, std::optional(matches));
        QCOMPARE(tiles.at(3).value, QString::number(count));
    }

    // The wide flag comes with the window width as a separate argument. Below it, 560 is the first
    // width with three columns: 559 already gives two.
    void kpiColumnsByWidth_data()
    {
        QTest::addColumn<bool>("wide");
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("columns");
        QTest::newRow("wide") << true << 1000 << 6;
        QTest::newRow("narrow at 999") << false << 999 << 3;
        QTest::newRow("narrow at 560") << false << 560 << 3;
        QTest::newRow("narrow at 559") << false << 559 << 2;
    }

    void kpiColumnsByWidth()
    {
        QFETCH(bool, wide);
        QFETCH(int, window);
        QFETCH(int, columns);
        QCOMPARE(kpiColumns(wide, window), columns);
    }

    // The limit is inclusive: 520 puts the trailing part beside, 519 does not.
    void trailingBesideFrom520()
    {
        QVERIFY(trailingBeside(520));
        QVERIFY(!trailingBeside(519));
    }

    // Only the calendar day counts, so "2025-08-17 15:30:00" and a full timestamp give the same
    // form as a bare date. The first of the month is written "1", not "1er". Whatever cannot be
    // read as a day becomes a dash.
    void longDates_data()
    {
        QTest::addColumn<std::optional<QString>>("date");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a date") << text("2025-03-04") << "mardi 4 mars 2025";
        QTest::newRow("date and time with a blank") << text("2025-08-17 15:30:00") << "dimanche 17 août 2025";
        QTest::newRow("a timestamp") << text("2026-12-01T10:00:00.000000Z") << "mardi 1 décembre 2026";
        QTest::newRow("absent") << noText << "—";
        QTest::newRow("empty") << text("") << "—";
        // Month and day need two digits each; "2025-3-4" has eight characters instead of ten.
        QTest::newRow("too short") << text("2025-3-4") << "—";
        QTest::newRow("unreadable") << text("demain") << "—";
        // Well formed, but February has no 30th day: the date must be refused, not rolled over
        // into March.
        QTest::newRow("no such day") << text("2025-02-30") << "—";
    }

    void longDates()
    {
        QFETCH(std::optional<QString>, date);
        QFETCH(QString, shown);
        QCOMPARE(longDate(date), shown);
    }

    // Same tolerance for a trailing time as the long dates, but in the numeric day/month/year
    // form.
    void birthDates_data()
    {
        QTest::addColumn<std::optional<QString>>("date");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a date") << text("1985-11-30") << "30/11/1985";
        QTest::newRow("a timestamp") << text("1979-02-20T00:00:00.000000Z") << "20/02/1979";
        QTest::newRow("a year only") << text("1972") << "—";
        QTest::newRow("absent") << noText << "—";
        // Exactly ten characters long, like a real date, so a length check alone would let it
        // through; the dash has to come from the failed parse.
        QTest::newRow("unreadable") << text("inconnue!!") << "—";
    }

    void birthDates()
    {
        QFETCH(std::optional<QString>, date);
        QFETCH(QString, shown);
        QCOMPARE(birthDate(date), shown);
    }

    // The time is cut to hours and minutes, so "17:45:00" shows as 17:45. With fewer than five
    // characters, as in "9h30", or with no time, the whole " à …" part disappears and the date
    // stands alone.
    void activityTimes_data()
    {
        QTest::addColumn<std::optional<QString>>("time");
        QTest::addColumn<QString>("shown");
        QTest::newRow("hours and minutes") << text("17:30") << "Le mardi 4 mars 2025 à 17:30";
        QTest::newRow("with seconds") << text("17:45:00") << "Le mardi 4 mars 2025 à 17:45";
        QTest::newRow("four characters") << text("9h30") << "Le mardi 4 mars 2025";
        QTest::newRow("absent") << noText << "Le mardi 4 mars 2025";
    }

    void activityTimes()
    {
        QFETCH(std::optional<QString>, time);
        QFETCH(QString, shown);
        QCOMPARE(activityWhen(text("2025-03-04"), time), shown);
        // A missing date leaves its dash after "Le", whatever the time is; only the first four
        // characters are compared, since the rest depends on the row.
        QCOMPARE(activityWhen(noText, time).left(4), "Le —");
    }

    // Despite the similar inputs, the two helpers differ on empty text: orDash replaces an absent
    // text only and returns "" unchanged, while joinedByDot skips absent and empty parts alike, so
    // no stray dot is left at either end.
    void dashesOnlyForAbsentTexts()
    {
        QCOMPARE(orDash(noText), "—");
        QCOMPARE(orDash(text("")), "");
        QCOMPARE(orDash(text("Masculin")), "Masculin");
        QCOMPARE(joinedByDot({text("Trésorier"), text("ES Plateau")}), "Trésorier · ES Plateau");
        QCOMPARE(joinedByDot({text(""), text("ES Plateau")}), "ES Plateau");
        QCOMPARE(joinedByDot({text("Trésorier"), noText}), "Trésorier");
        QCOMPARE(joinedByDot({noText, noText}), "");
        QCOMPARE(activitiesSummary(3, 0), "3 terminée(s), 0 en cours");
    }

    // Codes outside 0 to 3 take the nearest end of the table: -1 reads like 0 and 7 like 3. Of the
    // codes tried, only 2 counts as done, so a cancelled task is not done. The tone travels as an
    // int and is cast back for the comparison.
    void taskStatuses_data()
    {
        QTest::addColumn<qint64>("statut");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("tone");
        QTest::addColumn<bool>("done");
        QTest::newRow("below range") << qint64(-1) << "En attente" << int(Tone::Grey) << false;
        QTest::newRow("waiting") << qint64(0) << "En attente" << int(Tone::Grey) << false;
        QTest::newRow("taken") << qint64(1) << "Pigée" << int(Tone::Green) << false;
        QTest::newRow("done") << qint64(2) << "Effectuée" << int(Tone::Success) << true;
        QTest::newRow("cancelled") << qint64(3) << "Annulée" << int(Tone::Red) << false;
        QTest::newRow("above range") << qint64(7) << "Annulée" << int(Tone::Red) << false;
    }

    void taskStatuses()
    {
        QFETCH(qint64, statut);
        QFETCH(QString, label);
        QFETCH(int, tone);
        QFETCH(bool, done);
        QCOMPARE(taskStatus(statut), (TaskStatus{label, Tone(tone), done}));
    }

    // With no usable name the badge itself is absent, instead of a lone "À". A single name is
    // written without an extra blank.
    void recipients_data()
    {
        QTest::addColumn<std::optional<QString>>("nom");
        QTest::addColumn<std::optional<QString>>("prenoms");
        QTest::addColumn<std::optional<QString>>("badge");
        QTest::newRow("both names") << text("Kouamé") << text("Ruth") << text("À Kouamé Ruth");
        QTest::newRow("given names only") << noText << text("Ruth") << text("À Ruth");
        QTest::newRow("none") << noText << noText << noText;
        QTest::newRow("empty names") << text("") << text("") << noText;
    }

    void recipients()
    {
        QFETCH(std::optional<QString>, nom);
        QFETCH(std::optional<QString>, prenoms);
        QFETCH(std::optional<QString>, badge);
        admin_models::DashboardTask task;
        task.nomDest = nom;
        task.prenomsDest = prenoms;
        QCOMPARE(recipientBadge(task), badge);
    }

    // Scores round to the nearest whole number, halves away from zero: 72.5 gives 73 and -0.5
    // gives -1, while -0.4 gives "0" without a minus sign.
    void performerScores_data()
    {
        QTest::addColumn<double>("moyenne");
        QTest::addColumn<QString>("shown");
        QTest::newRow("half up") << 72.5 << "73/100";
        QTest::newRow("under half") << 72.4 << "72/100";
        QTest::newRow("whole") << 80.0 << "80/100";
        QTest::newRow("negative half away from zero") << -0.5 << "-1/100";
        QTest::newRow("small negative") << -0.4 << "0/100";
        // 1e20 is beyond the range of a 64-bit integer, so the rounded value has to be written
        // without passing through one.
        QTest::newRow("huge") << 1e20 << "100000000000000000000/100";
        // Infinity has no digits to show and falls back to 0.
        QTest::newRow("not finite") << std::numeric_limits<double>::infinity() << "0/100";
    }

    void performerScores()
    {
        QFETCH(double, moyenne);
        QFETCH(QString, shown);
        QCOMPARE(performerScore(moyenne), shown);
    }

    void performerAges()
    {
        QCOMPARE(performerAge(25), text("25 ans"));
        QCOMPARE(performerAge(std::nullopt), noText);
    }
};

// The class declares Q_OBJECT in a source file, so the moc output is included below it, where the
// class is already defined.
KELZA_TEST_GUILESS_MAIN(TestAdminDashboardFigures)
#include "tst_admin_dashboard_figures.moc"
