/*
 * Checks the plain functions behind the match list and the scheduling form, with neither a page
 * nor a server. The first half builds small match lists and compares the days and the filter
 * results; the second half compares the form's entries with the request parameters made from them.
 * A slot ending in _data fills a table, and Qt Test runs the slot of the same name once per row,
 * so column names and types must agree with the QFETCH lines. Today is passed in as a fixed date,
 * so no result depends on the clock.
 */
#include "features/competitions/presentation/detail/competition_match_days.h"
#include "features/competitions/presentation/detail/schedule_form_values.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"

#include <QTest>

using namespace kelza;

namespace {

// A match with just the fields these rules are tested on. A missing date (nullopt) and an empty
// one are different inputs, and both are passed below.
MatchGame match(qint64 id, std::optional<QString> date, qint64 statut = 0)
{
    MatchGame game;
    game.id = id;
    game.dateDebut = std::move(date);
    game.statut = statut;
    return game;
}

using Entries = QList<std::pair<QString, QString>>;

} // namespace

class TestCompetitionMatchesRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Repeated dates make one day, a match without a date none, and the days are numbered in
    // date order whatever the server's order.
    void dayEntriesFromRepeatedAndMissingDates()
    {
        // Matches 1 and 4 fall on the same day once the part from the "T" on is cut, and matches 3
        // and 5 have no day, so five matches give two entries. Match 2 comes second in the list
        // but holds the earliest date, hence number 1.
        const QList<MatchGame> matches = {match(1, QStringLiteral("2025-03-08T15:00:00")),
                                          match(2, QStringLiteral("2025-03-01")), match(3, std::nullopt),
                                          match(4, QStringLiteral("2025-03-08")), match(5, QString())};
        QCOMPARE(competition_match_days::dayEntries(matches),
                 (Entries{{QStringLiteral("2025-03-01"), QStringLiteral("JOURNEE 1 (1 mars 2025)")},
                          {QStringLiteral("2025-03-08"), QStringLiteral("JOURNEE 2 (8 mars 2025)")}}));
        // Index 2 is match 3, the one with nullopt: its date part is an empty string.
        QCOMPARE(competition_match_days::datePart(matches.at(2)), QString());
    }

    // A blank in place of the "T" keeps the whole text: each date and time is a day of its
    // own, two of them on the same date carrying that date in their labels.
    void blankSeparatedDatesAreDaysOfTheirOwn()
    {
        // The later hour is listed first, so the expected order also proves the sorting: 15:00
        // becomes day 1 and 18:00 day 2.
        const QList<MatchGame> matches = {match(1, QStringLiteral("2025-03-01 18:00:00")),
                                          match(2, QStringLiteral("2025-03-01 15:00:00"))};
        QCOMPARE(competition_match_days::dayEntries(matches),
                 (Entries{{QStringLiteral("2025-03-01 15:00:00"), QStringLiteral("JOURNEE 1 (1 mars 2025)")},
                          {QStringLiteral("2025-03-01 18:00:00"), QStringLiteral("JOURNEE 2 (1 mars 2025)")}}));
    }

    void filtersCombine_data()
    {
        // An empty optional means that the filter is off. Status needs this because 0 is a real
        // status, carried by matches 1 and 3.
        QTest::addColumn<std::optional<QString>>("day");
        QTest::addColumn<std::optional<qint64>>("status");
        QTest::addColumn<QList<qint64>>("ids");
        const std::optional<QString> first = QStringLiteral("2025-03-01");
        QTest::newRow("none") << std::optional<QString>() << std::optional<qint64>() << QList<qint64>{1, 2, 3, 4};
        QTest::newRow("day") << first << std::optional<qint64>() << QList<qint64>{1, 2};
        QTest::newRow("status") << std::optional<QString>() << std::optional<qint64>(3) << QList<qint64>{2, 4};
        // Match 1 has the day but status 0, match 4 has status 3 but no date, so only match 2
        // passes both.
        QTest::newRow("both") << first << std::optional<qint64>(3) << QList<qint64>{2};
        QTest::newRow("none matches") << first << std::optional<qint64>(1) << QList<qint64>{};
        // A day that no match has lets nothing through; it is not treated as an absent filter.
        QTest::newRow("a day gone") << std::optional<QString>(QStringLiteral("2024-01-01")) << std::optional<qint64>()
                                    << QList<qint64>{};
    }

    void filtersCombine()
    {
        QFETCH(std::optional<QString>, day);
        QFETCH(std::optional<qint64>, status);
        QFETCH(QList<qint64>, ids);
        // Match 1 carries a time and must still pass for the day 2025-03-01. Match 4 has no date:
        // it passes without a day filter and fails with one.
        const QList<MatchGame> matches = {match(1, QStringLiteral("2025-03-01T10:00:00"), 0),
                                          match(2, QStringLiteral("2025-03-01"), 3),
                                          match(3, QStringLiteral("2025-03-08"), 0), match(4, std::nullopt, 3)};
        QList<qint64> passed;
        for (const MatchGame &game : matches)
            if (competition_match_days::passes(game, day, status))
                passed.append(game.id);
        QCOMPARE(passed, ids);
    }

    // The days go in the week's order whatever the order they were chosen in; numbers that
    // do not read fall back to 50 and 1, zero and negatives go as typed.
    void scheduleParams_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("perWeek");
        QTest::addColumn<QString>("perDay");
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<qint64>("matchsSemaine");
        QTest::addColumn<qint64>("foisJour");
        QTest::newRow("defaults") << QStringList() << u"50"_qs << u"1"_qs << QStringList{u"Samedi"_qs, u"Dimanche"_qs}
                                  << qint64(50) << qint64(1);
        // Samedi and Dimanche are chosen at the start. Clicking Samedi takes it out, Mercredi and
        // Lundi are added, which leaves Lundi, Mercredi, Dimanche.
        QTest::newRow("clicked out of order")
            << QStringList{u"Samedi"_qs, u"Mercredi"_qs, u"Lundi"_qs} << u"3"_qs << u"2"_qs
            << QStringList{u"Lundi"_qs, u"Mercredi"_qs, u"Dimanche"_qs} << qint64(3) << qint64(2);
        QTest::newRow("letters and empty") << QStringList() << u"abc"_qs << QString()
                                           << QStringList{u"Samedi"_qs, u"Dimanche"_qs} << qint64(50) << qint64(1);
        QTest::newRow("zero and negative") << QStringList() << u"-4"_qs << u"0"_qs
                                           << QStringList{u"Samedi"_qs, u"Dimanche"_qs} << qint64(-4) << qint64(0);
        // Only whole numbers in plain digits are read: "2.5" does not become 2 and "1e3" does not
        // become 1000, both fall back.
        QTest::newRow("a fraction") << QStringList() << u"2.5"_qs << u"1e3"_qs
                                    << QStringList{u"Samedi"_qs, u"Dimanche"_qs} << qint64(50) << qint64(1);
    }

    void scheduleParams()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, perWeek);
        QFETCH(QString, perDay);
        QFETCH(QStringList, days);
        QFETCH(qint64, matchsSemaine);
        QFETCH(qint64, foisJour);
        schedule_form::Entries entries = schedule_form::defaults(QDate(2025, 3, 1));
        for (const QString &day : clicks) {
            // remove() tells whether the day was there, so a click on a chosen day drops it and a
            // click on another adds it.
            if (!entries.days.remove(day))
                entries.days.insert(day);
        }
        entries.matchesPerWeek = perWeek;
        entries.timesPerDay = perDay;
        // A single-digit hour and minute show the padding to "08:05"; the two other times stay at
        // their defaults.
        entries.morning = QTime(8, 5);
        const ScheduleParams params = schedule_form::params(entries);
        QCOMPARE(params.joursOuvrables, days);
        QCOMPARE(params.matchsSemaine, matchsSemaine);
        QCOMPARE(params.foisJour, foisJour);
        QCOMPARE(params.matin, u"08:05"_qs);
        QCOMPARE(params.midi, u"13:30"_qs);
        QCOMPARE(params.soir, u"16:00"_qs);
        QCOMPARE(params.dateDebut, u"2025-03-01"_qs);
    }

    // The competition's first day, also one long past; today without one or for a text that
    // is no date.
    void startDate_data()
    {
        QTest::addColumn<std::optional<QString>>("dateDebut");
        QTest::addColumn<QDate>("start");
        // Later than the dates in the rows below, so a result equal to it can only come from the
        // fallback. The test slot passes the same date as today, and the two must stay equal.
        const QDate today(2026, 12, 16);
        QTest::newRow("date") << std::optional<QString>(u"2025-03-01"_qs) << QDate(2025, 3, 1);
        QTest::newRow("date and time") << std::optional<QString>(u"2025-03-01T15:00:00"_qs) << QDate(2025, 3, 1);
        QTest::newRow("long past") << std::optional<QString>(u"2001-05-02"_qs) << QDate(2001, 5, 2);
        QTest::newRow("none") << std::optional<QString>() << today;
        QTest::newRow("no date") << std::optional<QString>(u"bientôt"_qs) << today;
    }

    void startDate()
    {
        QFETCH(std::optional<QString>, dateDebut);
        QFETCH(QDate, start);
        QCOMPARE(schedule_form::startDate(dateDebut, QDate(2026, 12, 16)), start);
    }
};

KELZA_TEST_GUILESS_MAIN(TestCompetitionMatchesRules)
#include "tst_competition_matches_rules.moc"
