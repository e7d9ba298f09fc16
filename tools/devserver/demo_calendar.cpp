/*
 * Fills the store with matches and activities placed around the current month, all belonging to
 * the demo manager. A builder reads the clock once, derives the month's first day from it and
 * computes each event's date from that day. Teams are looked up by name and copied into the
 * records as small references, so the users and teams have to be stored beforehand. The records
 * share one counter that spaces their timestamps, which makes the order of the calls visible in
 * the data.
 */
#include "demo_calendar.h"

#include "activities_api.h"
#include "demo_records.h"
#include "json_fields.h"
#include "matches.h"
#include "store_tables.h"
#include "users.h"

#include <QJsonArray>

namespace kelza::devserver::demo_calendar {

namespace {

// Lives for a single build() call: it keeps a reference to the context, which must outlive it,
// while the date, the first of the month and the manager's record are copies taken at
// construction.
class CalendarBuilder
{
public:
    // m_first is computed from m_now, which works because members are initialised in the order
    // they are declared; keep m_now above m_first. A missing manager becomes an empty record
    // instead of stopping the build.
    explicit CalendarBuilder(ServerContext &context)
        : m_context(context)
        , m_now(context.now())
        , m_first(m_now.date().year(), m_now.date().month(), 1)
        , m_manager(users::findByEmail(context.store, demo_records::managerEmail).value_or(Json()))
    { }

    void build()
    {
        // Counting starts from the 1st, hence the minus one: busyDay 10 adds 9 days and lands on
        // the 10th.
        const QDate busy = m_first.addDays(busyDay - 1);
        addMatch(QStringLiteral("ES Plateau Seniors"), QStringLiteral("RC Yopougon Seniors"), busy,
                 QStringLiteral("15:00"), 0);
        // The empty hour stands for a match without a time; orNull() receives it when the record
        // is written.
        addMatch(QStringLiteral("Olympique Cocody Seniors"), QStringLiteral("ES Plateau Seniors"), busy, QString(), 0);
        addMatch(QStringLiteral("AS Marcory Seniors"), QStringLiteral("US Treichville Seniors"), busy,
                 QStringLiteral("10:30"), 2);
        addActivity(QStringLiteral("Séance vidéo"),
                    QStringLiteral("Analyse du dernier match et consignes pour le derby de l'après-midi."), busy,
                    QStringLiteral("18:00"), QStringLiteral("ES Plateau Seniors"));
        addActivity(QStringLiteral("Assemblée générale du club"),
                    QStringLiteral("Bilan de la saison,\nvote du budget\net élection du bureau."), busy, QString(),
                    QString());
        // Stepping back one day from the 1st gives the last day of the previous month whatever its
        // length: from 1 March, 28 or 29 February.
        addMatch(QStringLiteral("RC Yopougon Seniors"), QStringLiteral("ES Plateau Seniors"), m_first.addDays(-1),
                 QStringLiteral("16:00"), 3);
        // Adding a month to the 1st also crosses the year: 1 December gives 1 January.
        addActivity(QStringLiteral("Tournoi de rentrée"), QStringLiteral("Tournoi interne des écoles de football."),
                    m_first.addMonths(1), QStringLiteral("09:00"), QStringLiteral("ES Plateau Cadets"));
    }

private:
    // Each call goes one minute further back, so records inserted later look older. The first
    // record is stamped one minute before m_now and the seventh, the last that build() adds, seven
    // minutes before. Call it once per record, or the record's own dates would differ.
    QString stamp() { return ServerContext::timestamp(m_now.addSecs(-60 * (++m_tick))); }

    // A friendly match of the demo manager's.
    void addMatch(const QString &homeName, const QString &awayName, const QDate &day, const QString &hour, int statut)
    {
        const Json home = demo_records::teamNamed(m_context.store, homeName);
        const Json away = demo_records::teamNamed(m_context.store, awayName);
        const QString now = stamp();
        m_context.store.insert(matches::table,
                               {{QStringLiteral("id_utilisateur"), recordId(m_manager)},
                                {QStringLiteral("id_competition"), QJsonValue::Null},
                                {QStringLiteral("id_equipe_domicile"), recordId(home)},
                                {QStringLiteral("id_equipe_exterieur"), recordId(away)},
                                {QStringLiteral("statut"), statut},
                                {QStringLiteral("date_debut"), day.toString(Qt::ISODate)},
                                {QStringLiteral("heure_debut"), orNull(hour)},
                                {QStringLiteral("genre"), QStringLiteral("Masculin")},
                                {QStringLiteral("categorie"), QStringLiteral("Senior")},
                                {QStringLiteral("home_team"), matches::teamRef(home)},
                                {QStringLiteral("away_team"), matches::teamRef(away)},
                                {QStringLiteral("competition"), QJsonValue::Null},
                                {QStringLiteral("game_events"), QJsonArray()},
                                {QStringLiteral("scores"), QJsonArray()},
                                {QStringLiteral("created_at"), now},
                                {QStringLiteral("updated_at"), now}});
    }

    // An empty team name means an activity of the whole club: the lookup is skipped and both the
    // team's id and its embedded reference are stored as null. A name that matches no team is
    // expected to end the same way, through the empty record.
    void addActivity(const QString &title, const QString &content, const QDate &day, const QString &hour,
                     const QString &teamName)
    {
        const Json team = teamName.isEmpty() ? Json() : demo_records::teamNamed(m_context.store, teamName);
        const QJsonValue teamRef =
            team.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(ActivitiesApi::teamRef(team));
        m_context.store.insert(tables::activities,
                               {{QStringLiteral("id_utilisateur"), recordId(m_manager)},
                                {QStringLiteral("id_equipe"),
                                 team.isEmpty() ? QJsonValue(QJsonValue::Null) : team.value(QStringLiteral("id"))},
                                {QStringLiteral("titre"), title},
                                {QStringLiteral("contenu"), content},
                                {QStringLiteral("date"), day.toString(Qt::ISODate)},
                                {QStringLiteral("heure"), orNull(hour)},
                                {QStringLiteral("lieu"), QStringLiteral("Siège du club, Plateau")},
                                {QStringLiteral("categorie"), QJsonValue::Null},
                                {QStringLiteral("genre"), QJsonValue::Null},
                                {QStringLiteral("statut"), 0},
                                {QStringLiteral("owner"), users::personRef(m_manager)},
                                {QStringLiteral("team"), teamRef},
                                {QStringLiteral("participants"), QJsonArray()},
                                {QStringLiteral("updated_at"), stamp()}});
    }

    ServerContext &m_context;
    QDateTime m_now;
    QDate m_first;
    Json m_manager;
    // Number of stamps handed out so far; stamp() raises it before using it, so no record carries
    // m_now itself.
    int m_tick = 0;
};

} // namespace

void addCalendarStates(ServerContext &context)
{
    CalendarBuilder(context).build();
}

} // namespace kelza::devserver::demo_calendar
