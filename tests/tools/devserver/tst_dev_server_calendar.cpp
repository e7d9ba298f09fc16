/*
 * Sends GET requests for /calendar to a dev server peer and checks which matches and activities
 * come back, in what order, and with which status when the request is refused. Most tests use a
 * peer filled with fixed records in 2031, so the expected lists can be written out by hand; the
 * last one uses the plain demo data and works out its dates from today. The fixture's record
 * builders and its query helper have to agree on the JSON keys, since the helper identifies a
 * match by the marker the builder stored and an activity by its title.
 */
#include "demo_calendar.h"
#include "signed_in_peer.h"
#include "support/test_main.h"

#include <QStandardPaths>
#include <QUrl>

using namespace kelza::devserver::test;

namespace {

// The nested team object that matches and activities carry beside the plain team id. The logo is
// an explicit null, so the key is present in the record.
QJsonObject teamRef(qint64 id, const QString &name)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("nom"), name}, {QStringLiteral("logo"), QJsonValue::Null}};
}

// A peer with a few records of its own in 2031, far from the demo's days.
class CalendarPeer : public SignedInPeer
{
public:
    // Records are inserted out of date order on purpose: a reply that merely kept insertion order
    // would give 1, 2, 4 instead of the expected 4, 2, 1.
    CalendarPeer()
    {
        match(1, QStringLiteral("2031-03-31"), QStringLiteral("15:00"), 501, 502, 901);
        match(2, QStringLiteral("2031-03-04T00:00:00Z"), QStringLiteral("09:30"), 503, 501, 0);
        // One day past the end of march2031. It shares teams and competition with match 1, so it
        // would also show up in the filter rows if a filter ignored the range.
        match(3, QStringLiteral("2031-04-07"), QStringLiteral("10:00"), 501, 502, 901);
        match(4, QStringLiteral("2031-03-04"), QString(), 502, 503, 902);
        activity(QStringLiteral("Séance vidéo"), QStringLiteral("2031-03-04"), QStringLiteral("18:00"), 501);
        activity(QStringLiteral("Assemblée du club"), QStringLiteral("2031-02-24"), QString(), 0);
        // One day before the range starts, while the activity above falls exactly on its first
        // day; together they pin the lower bound.
        activity(QStringLiteral("Tournoi interne"), QStringLiteral("2031-02-23"), QString(), 0);
    }

    // The ids of "matches" and the titles of "activities" for a query.
    std::pair<QList<qint64>, QStringList> listed(const QString &query)
    {
        // The query is appended as it stands, so callers must percent-encode it themselves. The
        // status is not looked at here: a reply without these arrays just gives two empty lists.
        const Reply reply = call("GET", QStringLiteral("/calendar?") + query);
        QList<qint64> matchIds;
        for (const QJsonValue &match : reply.object().value(QStringLiteral("matches")).toArray())
            matchIds.append(match.toObject().value(QStringLiteral("marker")).toInteger());
        QStringList titles;
        for (const QJsonValue &activity : reply.object().value(QStringLiteral("activities")).toArray())
            titles.append(activity.toObject().value(QStringLiteral("titre")).toString());
        return {matchIds, titles};
    }

private:
    // Team ids must lie between 501 and 503, because they index the name list: 503 - 501 = 2 gives
    // Éléphants. An empty hour is stored as JSON null, and a competition of 0 leaves both
    // competition keys out of the record.
    void match(qint64 marker, const QString &day, const QString &hour, qint64 home, qint64 away, qint64 competition)
    {
        const QStringList names = {QStringLiteral("Lions"), QStringLiteral("Aigles"), QStringLiteral("Éléphants")};
        QJsonObject record{{QStringLiteral("marker"), marker},
                           {QStringLiteral("id_utilisateur"), 1},
                           {QStringLiteral("id_equipe_domicile"), home},
                           {QStringLiteral("id_equipe_exterieur"), away},
                           {QStringLiteral("statut"), 0},
                           {QStringLiteral("date_debut"), day},
                           {QStringLiteral("heure_debut"), hour.isEmpty() ? QJsonValue() : QJsonValue(hour)},
                           {QStringLiteral("home_team"), teamRef(home, names.at(home - 501))},
                           {QStringLiteral("away_team"), teamRef(away, names.at(away - 501))}};
        if (competition) {
            record.insert(QStringLiteral("id_competition"), competition);
            record.insert(QStringLiteral("competition"),
                          QJsonObject{{QStringLiteral("id"), competition},
                                      {QStringLiteral("nom"), QStringLiteral("Coupe %1").arg(competition)}});
        }
        store().insert(QStringLiteral("matches"), record);
    }

    void activity(const QString &title, const QString &day, const QString &hour, qint64 team)
    {
        QJsonObject record{{QStringLiteral("id_utilisateur"), 1},
                           {QStringLiteral("titre"), title},
                           {QStringLiteral("contenu"), QStringLiteral("Rendez-vous au stade.")},
                           {QStringLiteral("date"), day},
                           {QStringLiteral("heure"), hour.isEmpty() ? QJsonValue() : QJsonValue(hour)},
                           {QStringLiteral("statut"), 0}};
        // A team of 0 leaves out both team keys. The name is fixed to Lions, which agrees with the
        // matches only for team 501.
        if (team) {
            record.insert(QStringLiteral("id_equipe"), team);
            record.insert(QStringLiteral("team"), teamRef(team, QStringLiteral("Lions")));
        }
        store().insert(QStringLiteral("activities"), record);
    }
};

// 42 days, from Monday 24 February to Sunday 6 April: the whole weeks that cover March 2031.
const QString march2031 = QStringLiteral("from=2031-02-24&to=2031-04-06");

} // namespace

class TestDevServerCalendar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test and points QStandardPaths at test locations, so that paths
    // taken from it stay apart from the user's real data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void theRangeKeepsItsDaysInOrder()
    {
        CalendarPeer peer;
        const auto [matches, activities] = peer.listed(march2031);
        // The day of a date-time counts; a match without time comes first on its day; the
        // last day and the first are included, the days around them are not.
        QCOMPARE(matches, (QList<qint64>{4, 2, 1}));
        QCOMPARE(activities, (QStringList{QStringLiteral("Assemblée du club"), QStringLiteral("Séance vidéo")}));
    }

    // Qt Test pairs this with filtersNarrowTheRange by the _data suffix and runs that test once
    // per row. The filters are added to march2031, hence the leading ampersand in each.
    void filtersNarrowTheRange_data()
    {
        QTest::addColumn<QString>("filters");
        QTest::addColumn<QList<qint64>>("matches");
        QTest::addColumn<QStringList>("activities");
        QTest::newRow("a team at home or away, and its activities")
            << QStringLiteral("&team_id=501") << QList<qint64>{2, 1} << QStringList{QStringLiteral("Séance vidéo")};
        QTest::newRow("a competition's matches, no activity")
            << QStringLiteral("&competition_id=901") << QList<qint64>{1} << QStringList{};
        // Both conditions must hold: team 503 alone would also give match 2, which has no
        // competition.
        QTest::newRow("team and competition together")
            << QStringLiteral("&team_id=503&competition_id=902") << QList<qint64>{4} << QStringList{};
        // %C3%A9 is the UTF-8 form of é, so this searches for éLéPHANTS and must find Éléphants.
        // Case folding therefore has to work beyond ASCII.
        QTest::newRow("search in team names, any case")
            << QStringLiteral("&search=%C3%A9L%C3%A9PHANTS") << QList<qint64>{4, 2} << QStringList{};
        QTest::newRow("search in a competition's name")
            << QStringLiteral("&search=coupe%20901") << QList<qint64>{1} << QStringList{};
        QTest::newRow("search in an activity's title")
            << QStringLiteral("&search=vid%C3%A9o") << QList<qint64>{} << QStringList{QStringLiteral("Séance vidéo")};
    }

    void filtersNarrowTheRange()
    {
        QFETCH(QString, filters);
        QFETCH(QList<qint64>, matches);
        QFETCH(QStringList, activities);
        CalendarPeer peer;
        const auto listed = peer.listed(march2031 + filters);
        QCOMPARE(listed.first, matches);
        QCOMPARE(listed.second, activities);
    }

    void recordsComeWithTheirReferences()
    {
        CalendarPeer peer;
        // Relies on the date order checked above: the last match is number 1, Lions at home in
        // Coupe 901, and the last activity is Séance vidéo with team 501.
        const QJsonObject answer = peer.call("GET", QStringLiteral("/calendar?") + march2031).object();
        const QJsonObject match = answer.value(QStringLiteral("matches")).toArray().last().toObject();
        QCOMPARE(match.value(QStringLiteral("home_team")).toObject().value(QStringLiteral("nom")).toString(),
                 QStringLiteral("Lions"));
        QCOMPARE(match.value(QStringLiteral("competition")).toObject().value(QStringLiteral("nom")).toString(),
                 QStringLiteral("Coupe 901"));
        const QJsonObject activity = answer.value(QStringLiteral("activities")).toArray().last().toObject();
        QCOMPARE(activity.value(QStringLiteral("team")).toObject().value(QStringLiteral("id")).toInteger(), 501);
    }

    void aRangeItCannotReadIsRefused_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("no range") << QString();
        QTest::newRow("no end") << QStringLiteral("from=2031-03-01");
        // Month and day lack their leading zeros; the end date is well formed, so only the start
        // can cause the refusal.
        QTest::newRow("not a date") << QStringLiteral("from=2031-3-1&to=2031-03-31");
        QTest::newRow("end before start") << QStringLiteral("from=2031-03-31&to=2031-03-01");
    }

    void aRangeItCannotReadIsRefused()
    {
        QFETCH(QString, query);
        CalendarPeer peer;
        QCOMPARE(peer.call("GET", QStringLiteral("/calendar?") + query).status, 422);
    }

    void onlySignedInUsersReadIt()
    {
        // The range is a valid one, so the 401 can only come from the cleared token.
        CalendarPeer peer;
        peer.token.clear();
        QCOMPARE(peer.call("GET", QStringLiteral("/calendar?") + march2031).status, 401);
    }
    void theDemoFillsTheCurrentMonth()
    {
        SignedInPeer peer;
        const QDate today = QDateTime::currentDateTimeUtc().date();
        const QDate first(today.year(), today.month(), 1);
        // Going to the next month and back one day gives the right end for months of any length.
        // In March 2031 the query then runs from 28 February to 1 April, one day beyond the month
        // on each side.
        const QDate last = first.addMonths(1).addDays(-1);
        const QString range = QStringLiteral("from=%1&to=%2")
                                  .arg(first.addDays(-1).toString(Qt::ISODate), last.addDays(1).toString(Qt::ISODate));
        const QJsonObject answer = peer.call("GET", QStringLiteral("/calendar?") + range).object();
        // busyDay counts from 1, hence the - 1: a value of 10 would add 9 days to the first and
        // land on the 10th.
        const QString busy = first.addDays(kelza::devserver::demo_calendar::busyDay - 1).toString(Qt::ISODate);
        int busyEvents = 0;
        int withoutTime = 0;
        QStringList neighbours;
        for (const QJsonValue &value : answer.value(QStringLiteral("matches")).toArray()) {
            const QJsonObject match = value.toObject();
            const QString day = match.value(QStringLiteral("date_debut")).toString();
            busyEvents += day == busy;
            // isNull() is false for a missing key, so the demo record has to carry an explicit
            // null hour to be counted.
            withoutTime += day == busy && match.value(QStringLiteral("heure_debut")).isNull();
            // Comparing text works because ISO dates sort in calendar order. It expects plain
            // dates: a date-time on the last day would compare greater than last and count as a
            // neighbour.
            if (day < first.toString(Qt::ISODate) || day > last.toString(Qt::ISODate))
                neighbours.append(QStringLiteral("match ") + day);
        }
        bool activityWithoutTeam = false;
        for (const QJsonValue &value : answer.value(QStringLiteral("activities")).toArray()) {
            const QJsonObject activity = value.toObject();
            const QString day = activity.value(QStringLiteral("date")).toString();
            busyEvents += day == busy;
            withoutTime += day == busy && activity.value(QStringLiteral("heure")).isNull();
            activityWithoutTeam |= day == busy && activity.value(QStringLiteral("team")).isNull();
            if (day < first.toString(Qt::ISODate) || day > last.toString(Qt::ISODate))
                neighbours.append(QStringLiteral("activity ") + day);
        }
        QVERIFY2(busyEvents > 3, qPrintable(QString::number(busyEvents)));
        // Matches and activities are counted together here, as in busyEvents.
        QCOMPARE(withoutTime, 2);
        QVERIFY(activityWithoutTeam);
        // The rest of the demo data is dated from today, so on some days it falls beside the month too.
        QVERIFY2(neighbours.contains(QStringLiteral("match ") + first.addDays(-1).toString(Qt::ISODate)),
                 qPrintable(neighbours.join(QStringLiteral(", "))));
        QVERIFY2(neighbours.contains(QStringLiteral("activity ") + last.addDays(1).toString(Qt::ISODate)),
                 qPrintable(neighbours.join(QStringLiteral(", "))));
    }
};

// The test class is declared in a .cpp file with Q_OBJECT, so its moc output has to be included
// after the class; without it the meta-object would be missing at link time.
KELZA_TEST_MAIN(TestDevServerCalendar)
#include "tst_dev_server_calendar.moc"
