/*
 * Checks how calendar records become the events shown. buildEvents() takes the matches and
 * activities of a CalendarData, drops those without a usable day, fills in the texts, picture and
 * route of the rest, and returns one list ordered by day and time. The tests make records with
 * matchOn() and activityOn(), change the fields they care about and compare the events.
 * truncateWords(), which shortens a text to twenty words, is tested on its own.
 */
#include "features/calendar/presentation/calendar_events.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"

#include <QTest>

using namespace kelza;
using kelza::calendar::CalEvent;

namespace {

// The team ids are set on the match and again in the references, so a test can reset a reference
// and see the title fall back on the id. Only the home team has a picture.
MatchGame matchOn(qint64 id, std::optional<QString> day, std::optional<QString> time = std::nullopt)
{
    MatchGame match;
    match.id = id;
    match.idEquipeDomicile = 12;
    match.idEquipeExterieur = 13;
    match.dateDebut = std::move(day);
    match.heureDebut = std::move(time);
    match.homeTeam = MatchTeamRef{12, QStringLiteral("Aigles"), QStringLiteral("teams/aigles.png"), std::nullopt};
    match.awayTeam = MatchTeamRef{13, QStringLiteral("Lions"), std::nullopt, std::nullopt};
    return match;
}

// The title is derived from the id: 4 gives "Activité 4". There is no team and no content until a
// test sets them.
Activity activityOn(qint64 id, std::optional<QString> day, std::optional<QString> time = std::nullopt)
{
    Activity activity;
    activity.id = id;
    activity.titre = QStringLiteral("Activité %1").arg(id);
    activity.date = std::move(day);
    activity.heure = std::move(time);
    return activity;
}

// A route names both the kind and the id of a record, so one list of routes checks which events
// are present and in what order.
QStringList routesOf(const QList<CalEvent> &events)
{
    QStringList routes;
    for (const CalEvent &event : events)
        routes.append(event.route);
    return routes;
}

// words(3) gives "mot1 mot2 mot3". The separator lets an input be spaced differently from the
// expected text.
QString words(int count, const QString &separator = QStringLiteral(" "))
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list.append(QStringLiteral("mot%1").arg(i));
    return list.join(separator);
}

} // namespace

class TestCalendarEvents : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordsWithoutAUsableDayAreLeftOut()
    {
        CalendarData data;
        // In turn: no day, a month and day without leading zeros, a day that does not exist, and a
        // usable day followed by a time. Only match 4 remains.
        data.matches = {matchOn(1, std::nullopt), matchOn(2, QStringLiteral("2025-3-4")),
                        matchOn(3, QStringLiteral("2025-02-30")), matchOn(4, QStringLiteral("2025-03-04T10:00:00Z"))};
        data.activities = {activityOn(5, QStringLiteral("2025-3-4")), activityOn(6, QStringLiteral("")),
                           activityOn(7, QStringLiteral("2025-03-05 08:00:00"))};
        const QList<CalEvent> events = calendar::buildEvents(data);
        QCOMPARE(routesOf(events), (QStringList{QStringLiteral("/matches/4"), QStringLiteral("/activities/7")}));
        QCOMPARE(events.first().date, QDate(2025, 3, 4));
        QCOMPARE(events.last().date, QDate(2025, 3, 5));
    }

    // Only "yyyy-MM-dd" in the first 10 characters, digits and dashes where they belong.
    void dayTextsReadAsYearMonthDay_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("day");
        QTest::newRow("a day") << QStringLiteral("2025-03-04") << QDate(2025, 3, 4);
        // The day is taken as written and not moved to local time; east of Greenwich this instant
        // is already 1 January.
        QTest::newRow("with a time") << QStringLiteral("2024-12-31T23:59:00Z") << QDate(2024, 12, 31);
        QTest::newRow("a leap day") << QStringLiteral("2024-02-29") << QDate(2024, 2, 29);
        QTest::newRow("no leap day") << QStringLiteral("2025-02-29") << QDate();
        QTest::newRow("slashes") << QStringLiteral("2025/03/04") << QDate();
        // The text is not trimmed first: its first ten characters are " 2025-03-0", which is no
        // day.
        QTest::newRow("a blank first") << QStringLiteral(" 2025-03-04") << QDate();
        // A plain conversion to a number would accept "+025" as 25, so each place has to be
        // checked for a digit.
        QTest::newRow("a sign in the year") << QStringLiteral("+025-03-04") << QDate();
        QTest::newRow("a letter in the day") << QStringLiteral("2025-03-0x") << QDate();
        QTest::newRow("month 13") << QStringLiteral("2025-13-01") << QDate();
        // The form is right, but QDate has no year 0.
        QTest::newRow("year 0") << QStringLiteral("0000-01-01") << QDate();
    }

    void dayTextsReadAsYearMonthDay()
    {
        QFETCH(QString, text);
        QFETCH(QDate, day);
        CalendarData data;
        data.activities = {activityOn(1, text)};
        const QList<CalEvent> events = calendar::buildEvents(data);
        // An invalid day in the table means that the activity must yield no event at all.
        QCOMPARE(events.isEmpty(), !day.isValid());
        // first() must not be called on an empty list.
        if (day.isValid())
            QCOMPARE(events.first().date, day);
    }

    void aDaysEventsGoByTimeTextWithoutTimeFirst()
    {
        CalendarData data;
        // On 4 March, match 3 and activity 5 have no usable time and come first, the match before
        // the activity; then 09:30, then 14:00. Match 1 is the earliest by the clock but belongs
        // to 5 March, so it comes last.
        data.matches = {matchOn(1, QStringLiteral("2025-03-05"), QStringLiteral("08:00")),
                        matchOn(2, QStringLiteral("2025-03-04"), QStringLiteral("14:00:00")),
                        matchOn(3, QStringLiteral("2025-03-04"), QStringLiteral("9:30"))};
        data.activities = {activityOn(4, QStringLiteral("2025-03-04"), QStringLiteral("09:30:00")),
                           activityOn(5, QStringLiteral("2025-03-04"))};
        const QList<CalEvent> events = calendar::buildEvents(data);
        // "9:30" is too short to be a time: it counts as none.
        QCOMPARE(
            routesOf(events),
            (QStringList{QStringLiteral("/matches/3"), QStringLiteral("/activities/5"), QStringLiteral("/activities/4"),
                         QStringLiteral("/matches/2"), QStringLiteral("/matches/1")}));
        QStringList times;
        for (const CalEvent &event : events)
            times.append(event.time);
        // Times are cut to hours and minutes: "14:00:00" becomes "14:00". An unusable one is left
        // empty.
        QCOMPARE(times,
                 (QStringList{QString(), QString(), QStringLiteral("09:30"), QStringLiteral("14:00"),
                              QStringLiteral("08:00")}));
    }

    void aMatchReadsItsReferences()
    {
        MatchGame match = matchOn(9, QStringLiteral("2025-03-04"));
        match.statut = 7;
        match.competition = MatchCompetitionRef{3, QStringLiteral("Coupe du District")};
        match.categorie = QStringLiteral("U17");
        match.genre = QStringLiteral("Féminin");
        // The two inner braces are the matches and the activities. The event is copied out because
        // the list is a temporary; a reference to its first element would dangle.
        const CalEvent event = calendar::buildEvents({{match}, {}}).first();
        QVERIFY(event.isMatch);
        QCOMPARE(event.title, QStringLiteral("Aigles - Lions"));
        QCOMPARE(event.subtitle, QStringLiteral("Compétition de Coupe du District"));
        QCOMPARE(event.detail, QStringLiteral("catégorie U17 · genre Féminin"));
        QCOMPARE(event.status, 7);
        // The picture is the home team's.
        QCOMPARE(event.imageUrl, std::optional<QString>(QStringLiteral("teams/aigles.png")));
        QCOMPARE(event.route, QStringLiteral("/matches/9"));
    }

    void aMatchWithoutItsReferences()
    {
        MatchGame match = matchOn(9, QStringLiteral("2025-03-04"));
        // Takes away the home team's name and picture together: the title uses idEquipeDomicile,
        // and the away team, which has no picture either, supplies none.
        match.homeTeam.reset();
        // A competition with an empty name is treated like no competition: both give "Match
        // amical".
        match.competition = MatchCompetitionRef{3, QString()};
        match.categorie = QStringLiteral("U17");
        const CalEvent event = calendar::buildEvents({{match}, {}}).first();
        QCOMPARE(event.title, QStringLiteral("Équipe #12 - Lions"));
        QCOMPARE(event.subtitle, QStringLiteral("Match amical"));
        // With the genre missing there is no separator left over after the category.
        QCOMPARE(event.detail, QStringLiteral("catégorie U17"));
        QVERIFY(!event.imageUrl);

        match.awayTeam.reset();
        match.competition.reset();
        match.categorie.reset();
        const CalEvent friendly = calendar::buildEvents({{match}, {}}).first();
        QCOMPARE(friendly.title, QStringLiteral("Équipe #12 - Équipe #13"));
        QCOMPARE(friendly.subtitle, QStringLiteral("Match amical"));
        QCOMPARE(friendly.detail, QString());
    }

    void anActivityWithAndWithoutTeam()
    {
        Activity activity = activityOn(4, QStringLiteral("2025-03-04"), QStringLiteral("18:00"));
        activity.statut = 2;
        // Line breaks and repeated blanks each become a single blank in the detail.
        activity.contenu = QStringLiteral("Rendez-vous\n\nau   stade");
        activity.team = ActivityTeamRef{12, QStringLiteral("Aigles"), QStringLiteral("teams/aigles.png")};
        const CalEvent event = calendar::buildEvents({{}, {activity}}).first();
        QVERIFY(!event.isMatch);
        QCOMPARE(event.title, QStringLiteral("Activité 4"));
        QCOMPARE(event.subtitle, QStringLiteral("Activité · Aigles"));
        QCOMPARE(event.detail, QStringLiteral("Rendez-vous au stade"));
        QCOMPARE(event.time, QStringLiteral("18:00"));
        QCOMPARE(event.status, 2);
        QCOMPARE(event.imageUrl, std::optional<QString>(QStringLiteral("teams/aigles.png")));
        QCOMPARE(event.route, QStringLiteral("/activities/4"));

        // Without a team the subtitle loses its separator as well as the name, and the picture
        // goes too.
        activity.team.reset();
        activity.contenu.reset();
        const CalEvent alone = calendar::buildEvents({{}, {activity}}).first();
        QCOMPARE(alone.subtitle, QStringLiteral("Activité"));
        QCOMPARE(alone.detail, QString());
        QVERIFY(!alone.imageUrl);
    }

    void truncateWords_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<QString>("cut");
        // No text and a text of blanks alone both give an empty string, so a caller need not tell
        // them apart.
        QTest::newRow("none") << std::optional<QString>() << QString();
        QTest::newRow("blank") << std::optional<QString>(QStringLiteral(" \n\t ")) << QString();
        QTest::newRow("three words on three lines")
            << std::optional<QString>(QStringLiteral(" Pressing\nhaut\r\n\tsorties "))
            << QStringLiteral("Pressing haut sorties");
        // Twenty is still within the limit, so no ellipsis is added; the double blanks of the
        // input shrink to single ones.
        QTest::newRow("exactly twenty") << std::optional<QString>(words(20, QStringLiteral("  "))) << words(20);
        // The words from mot21 on are dropped, and the ellipsis follows mot20 without a blank.
        QTest::newRow("twenty-five") << std::optional<QString>(words(25, QStringLiteral("\n")))
                                     << words(20) + QStringLiteral("…");
    }

    void truncateWords()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(QString, cut);
        QCOMPARE(calendar::truncateWords(text), cut);
    }
};

KELZA_TEST_GUILESS_MAIN(TestCalendarEvents)
#include "tst_calendar_events.moc"
