/*
 * Builds the administrators' dashboard as one JSON answer, computed from the store on each request
 * with nothing kept between requests. The route handler passes the administrator check, then
 * dashboard() calls one method for each section and puts the results together. Each section reads
 * its own tables and takes the date from the server context's clock, so the sections don't depend
 * on each other's order. Dates are mostly handled as ISO text: equal text means the same day, the
 * first seven characters name the month, and text order is time order. The file's helpers hold
 * these shared rules, along with what counts as a finished match and how goals are read.
 */
#include "admin_dashboard_api.h"

#include "activities_api.h"
#include "admin_api.h"
#include "competitions.h"
#include "json_fields.h"
#include "matches.h"
#include "plans_api.h"
#include "store_tables.h"
#include "team_figures_api.h"
#include "users.h"

#include <QDate>
#include <QMap>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace kelza::devserver {

namespace {

// Match and activity statuses are separate code lists, so each has its own constant even where the
// numbers agree.
constexpr int dashboardFinishedMatch = 3;
constexpr int dashboardLiveActivity = 1;
constexpr int dashboardFinishedActivity = 3;
// The limits are qsizetype because they are compared with list sizes, and std::min accepts only
// two arguments of the same type.
constexpr qsizetype dashboardRecentEvents = 5;
constexpr qsizetype dashboardActivityItems = 5;
constexpr qsizetype dashboardTaskCount = 8;
constexpr qsizetype dashboardManagerCount = 10;
constexpr qsizetype dashboardPerformerCount = 5;

// Compared whole and case-sensitively with a position's type, so the spelling here must equal the
// stored text.
const QStringList managerPostTypes = {QStringLiteral("Postes Honorifiques"), QStringLiteral("Personnel Administratif")};

// 15 March 2024 gives "2024-03", the same text as the first seven characters of an ISO date. The
// month tables rely on this to find a record's row, and the zero-padded month makes text order
// equal time order.
QString monthOf(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM"));
}

// A missing key or a value that isn't text gives an empty string, which equals no day or month
// key, so such a record drops out of the dated counts instead of failing.
QString textAt(const QJsonObject &object, const QString &key)
{
    return object.value(key).toString();
}

// A match without a numeric status reads as 0 and so is not finished.
bool isFinishedMatch(const QJsonObject &match)
{
    return match.value(QStringLiteral("statut")).toInt() == dashboardFinishedMatch;
}

// The goals of the side's team in the match's score rows.
qint64 sideGoals(const QJsonObject &match, const QString &side)
{
    const qint64 teamId = intOf(match.value(side).toObject(), QStringLiteral("id"));
    for (const QJsonValue &row : match.value(QStringLiteral("scores")).toArray()) {
        // The first row of the team decides; later rows for the same team are not added up.
        if (intOf(row.toObject(), QStringLiteral("id_equipe")) == teamId)
            return intOf(row.toObject(), QStringLiteral("buts"));
    }
    // No score row means no goals, so a finished match without scores adds 0 to the goals and
    // counts as a draw in resultsByMonth().
    return 0;
}

// The age in whole years on `today` of a birth date written "YYYY-MM-DD"; null otherwise.
QJsonValue ageOn(const QJsonObject &user, const QDate &today)
{
    // Missing, malformed or impossible dates all give an invalid QDate, and so a null age.
    const QDate born = QDate::fromString(textAt(user, QStringLiteral("date_de_naissance")), Qt::ISODate);
    if (!born.isValid())
        return QJsonValue::Null;
    int age = today.year() - born.year();
    // The year difference is one too many until the birthday comes round. Born 2000-06-15, on
    // 2024-06-14: 24, less one as day 14 is before 15, so 23; the next day gives 24. Someone born
    // on 29 February turns a year older on 1 March in common years.
    if (today.month() < born.month() || (today.month() == born.month() && today.day() < born.day()))
        --age;
    return age;
}

double roundedToTenth(double value)
{
    // std::round takes halves away from zero: 7.25 becomes 72.5, then 73, then 7.3.
    return std::round(value * 10.0) / 10.0;
}

} // namespace

void AdminDashboardApi::registerRoutes(Router &router)
{
    // The route itself asks only for a signed-in user; adminOnly() narrows that to administrators.
    // The handler captures this, so the object must outlive the router's use of it.
    router.add("GET", QStringLiteral("/admin/dashboard"), Access::SignedIn,
               AdminApi::adminOnly([this](const ApiCall &) { return dashboard(); }));
}

HttpResponse AdminDashboardApi::dashboard() const
{
    // The answer keeps the shape of the full one below, so a new section has to be added to both.
    if (m_empty) {
        QJsonObject zeros;
        // The keys are taken from the real counts, so a count added there appears here as zero
        // without further change.
        for (const QString &key : counts().keys())
            zeros.insert(key, 0);
        return HttpResponse::json(200,
                                  QJsonObject{{QStringLiteral("counts"), zeros},
                                              {QStringLiteral("results_by_month"), QJsonArray()},
                                              {QStringLiteral("matches_by_week"), QJsonArray()},
                                              {QStringLiteral("matches_played_this_month"), 0},
                                              {QStringLiteral("managers"), QJsonArray()},
                                              {QStringLiteral("recent_events"), QJsonArray()},
                                              {QStringLiteral("activities"),
                                               QJsonObject{{QStringLiteral("items"), QJsonArray()},
                                                           {QStringLiteral("finished"), 0},
                                                           {QStringLiteral("in_progress"), 0}}},
                                              {QStringLiteral("tasks"), QJsonArray()},
                                              {QStringLiteral("subscriptions_by_plan"), QJsonArray()},
                                              {QStringLiteral("performance_by_month"), QJsonArray()},
                                              {QStringLiteral("top_performers"), QJsonArray()}});
    }
    qint64 playedThisMonth = 0;
    // Computed once and used twice: the month's total is the sum of the weekly figures, so the two
    // can't disagree within an answer.
    const QJsonArray weeks = matchesByWeek();
    for (const QJsonValue &week : weeks)
        playedThisMonth += intOf(week.toObject(), QStringLiteral("matches"));
    return HttpResponse::json(200,
                              QJsonObject{{QStringLiteral("counts"), counts()},
                                          {QStringLiteral("results_by_month"), resultsByMonth()},
                                          {QStringLiteral("matches_by_week"), weeks},
                                          {QStringLiteral("matches_played_this_month"), playedThisMonth},
                                          {QStringLiteral("managers"), managers()},
                                          {QStringLiteral("recent_events"), recentEvents()},
                                          {QStringLiteral("activities"), activities()},
                                          {QStringLiteral("tasks"), tasks()},
                                          {QStringLiteral("subscriptions_by_plan"), subscriptionsByPlan()},
                                          {QStringLiteral("performance_by_month"), performanceByMonth()},
                                          {QStringLiteral("top_performers"), topPerformers()}});
}

// Totals over whole tables, except for the played matches and their goals, today's matches and
// this month's new users.
QJsonObject AdminDashboardApi::counts() const
{
    const QDate today = m_context.now().date();
    const QList<QJsonObject> matchList = m_context.store.all(matches::table);
    qint64 played = 0, goals = 0, todays = 0;
    for (const QJsonObject &match : matchList) {
        if (isFinishedMatch(match)) {
            ++played;
            goals += sideGoals(match, QStringLiteral("home_team")) + sideGoals(match, QStringLiteral("away_team"));
        }
        // Counts matches of any status, finished or not, whose stored date is exactly today's
        // "YYYY-MM-DD" text.
        todays += textAt(match, QStringLiteral("date_debut")) == today.toString(Qt::ISODate) ? 1 : 0;
    }
    const QList<QJsonObject> userList = m_context.store.all(users::table);
    const qint64 newUsers = std::count_if(userList.begin(), userList.end(), [&today](const QJsonObject &user) {
        // A prefix test, so a creation time may follow the date: "2024-03-15 10:00" starts with
        // "2024-03".
        return textAt(user, QStringLiteral("created_at")).startsWith(monthOf(today));
    });
    return {{QStringLiteral("users"), qint64(userList.size())},
            {QStringLiteral("teams"), qint64(m_context.store.all(tables::teams).size())},
            {QStringLiteral("fields"), qint64(m_context.store.all(tables::fields).size())},
            {QStringLiteral("competitions"), qint64(m_context.store.all(competitions::table).size())},
            {QStringLiteral("matches"), qint64(matchList.size())},
            {QStringLiteral("matches_played"), played},
            {QStringLiteral("activities"), qint64(m_context.store.all(tables::activities).size())},
            {QStringLiteral("goals"), goals},
            {QStringLiteral("matches_today"), todays},
            {QStringLiteral("new_users_this_month"), newUsers}};
}

// Sets up a zero row for each month first and then fills the rows in from the matches, so months
// without matches still appear in the answer.
QJsonArray AdminDashboardApi::resultsByMonth() const
{
    // The current month is the last of the resultMonths months, hence the minus one. addMonths()
    // shortens the day where needed, so no month is skipped: with four months, 31 May goes back to
    // the end of February, then on through March, April and May.
    const QDate first = m_context.now().date().addMonths(-(resultMonths - 1));
    // QMap keeps its keys sorted, and "yyyy-MM" keys sort by time, so the final loop gives the
    // months oldest first.
    QMap<QString, QJsonObject> months;
    for (int i = 0; i < resultMonths; ++i) {
        const QString month = monthOf(first.addMonths(i));
        months.insert(month,
                      {{QStringLiteral("month"), month},
                       {QStringLiteral("home_wins"), 0},
                       {QStringLiteral("draws"), 0},
                       {QStringLiteral("away_wins"), 0},
                       {QStringLiteral("goals"), 0},
                       {QStringLiteral("matches"), 0}});
    }
    for (const QJsonObject &match : m_context.store.all(matches::table)) {
        // The first seven characters of the date are the month key. A match outside the period, or
        // without a date, finds no row and is passed over.
        const auto row = months.find(textAt(match, QStringLiteral("date_debut")).left(7));
        if (!isFinishedMatch(match) || row == months.end())
            continue;
        const qint64 home = sideGoals(match, QStringLiteral("home_team"));
        const qint64 away = sideGoals(match, QStringLiteral("away_team"));
        const QString result = home > away ? QStringLiteral("home_wins")
            : home < away                  ? QStringLiteral("away_wins")
                                           : QStringLiteral("draws");
        // The result text doubles as the name of the counter to raise. A 2-1 home win adds 1 to
        // home_wins, 3 to goals and 1 to matches; home_wins, draws and away_wins therefore always
        // add up to matches.
        row->insert(result, intOf(*row, result) + 1);
        row->insert(QStringLiteral("goals"), intOf(*row, QStringLiteral("goals")) + home + away);
        row->insert(QStringLiteral("matches"), intOf(*row, QStringLiteral("matches")) + 1);
    }
    QJsonArray list;
    for (const QJsonObject &row : std::as_const(months))
        list.append(row);
    return list;
}

// Lists weeks without matches too, with a count of zero. A week that crosses the month's edge
// counts only its days inside the month.
QJsonArray AdminDashboardApi::matchesByWeek() const
{
    // The calendar weeks that hold a day of the current month, in order, with the matches
    // finished on those days of the month.
    const QDate today = m_context.now().date();
    const QDate first(today.year(), today.month(), 1);
    // A list in calendar order, not a map by week number, because ISO week numbers can jump around
    // New Year: January 2021 runs 53, 1, 2, 3, 4, and sorting by number would put its first days
    // last.
    QList<std::pair<int, qint64>> weeks;
    QHash<QString, int> weekOfDay;
    for (QDate day = first; day.month() == first.month(); day = day.addDays(1)) {
        const int week = day.weekNumber();
        // Days come in order, so comparing with the last entry is enough to tell when a new week
        // begins.
        if (weeks.isEmpty() || weeks.last().first != week)
            weeks.append({week, 0});
        // Stores the position in weeks, not the week number, so that a match's date leads straight
        // to its counter.
        weekOfDay.insert(day.toString(Qt::ISODate), int(weeks.size() - 1));
    }
    for (const QJsonObject &match : m_context.store.all(matches::table)) {
        const auto at = weekOfDay.constFind(textAt(match, QStringLiteral("date_debut")));
        if (isFinishedMatch(match) && at != weekOfDay.constEnd())
            ++weeks[*at].second;
    }
    QJsonArray list;
    for (const auto &[week, count] : std::as_const(weeks))
        list.append(QJsonObject{{QStringLiteral("week"), week}, {QStringLiteral("matches"), count}});
    return list;
}

// Goes through the positions in store order until the list is full. The rows are positions, not
// people, so a user who holds two of these posts appears twice.
QJsonArray AdminDashboardApi::managers() const
{
    QJsonArray list;
    for (const QJsonObject &position : m_context.store.all(tables::positions)) {
        if (list.size() == dashboardManagerCount)
            break;
        if (!managerPostTypes.contains(textAt(position, QStringLiteral("type"))))
            continue;
        const auto user = m_context.store.find(users::table, intOf(position, QStringLiteral("id_utilisateur")));
        // A position whose user can't be found is passed over without using up a place, while a
        // missing team only leaves "equipe" null.
        if (!user)
            continue;
        const auto team = m_context.store.find(tables::teams, intOf(position, QStringLiteral("id_equipe")));
        list.append(QJsonObject{
            {QStringLiteral("id"), user->value(QStringLiteral("id"))},
            {QStringLiteral("nom"), user->value(QStringLiteral("nom"))},
            {QStringLiteral("prenoms"), user->value(QStringLiteral("prenoms"))},
            {QStringLiteral("avatar"), user->value(QStringLiteral("avatar"))},
            {QStringLiteral("genre"), user->value(QStringLiteral("genre"))},
            {QStringLiteral("date_de_naissance"), user->value(QStringLiteral("date_de_naissance"))},
            {QStringLiteral("telephone"), user->value(QStringLiteral("telephone"))},
            {QStringLiteral("poste"), position.value(QStringLiteral("poste"))},
            {QStringLiteral("equipe"), team ? team->value(QStringLiteral("nom")) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("depuis"), position.value(QStringLiteral("created_at"))}});
    }
    return list;
}

// The latest matches by date and time, whatever their status. Only the date is checked against
// today, so a match due later today is included.
QJsonArray AdminDashboardApi::recentEvents() const
{
    const QString today = m_context.now().date().toString(Qt::ISODate);
    QList<QJsonObject> past;
    for (const QJsonObject &match : m_context.store.all(matches::table)) {
        if (textAt(match, QStringLiteral("date_debut")) <= today)
            past.append(match);
    }
    const auto when = [](const QJsonObject &m) {
        // The ISO date has a fixed length, so with the time appended the text sorts by date first
        // and by time within a day.
        return textAt(m, QStringLiteral("date_debut")) + textAt(m, QStringLiteral("heure_debut"));
    };
    // Newest first; the stable sort leaves matches with the same start in store order.
    std::stable_sort(past.begin(), past.end(),
                     [&when](const QJsonObject &a, const QJsonObject &b) { return when(a) > when(b); });
    QJsonArray list;
    // first() must not be asked for more elements than the list holds, hence the smaller of the
    // two sizes.
    for (const QJsonObject &match : std::as_const(past).first(std::min(past.size(), dashboardRecentEvents))) {
        list.append(QJsonObject{
            {QStringLiteral("id"), match.value(QStringLiteral("id"))},
            {QStringLiteral("home"), match.value(QStringLiteral("home_team")).toObject().value(QStringLiteral("nom"))},
            {QStringLiteral("away"), match.value(QStringLiteral("away_team")).toObject().value(QStringLiteral("nom"))},
            {QStringLiteral("date"), match.value(QStringLiteral("date_debut"))},
            {QStringLiteral("heure"), match.value(QStringLiteral("heure_debut"))},
            {QStringLiteral("statut"), match.value(QStringLiteral("statut"))}});
    }
    return list;
}

QJsonObject AdminDashboardApi::activities() const
{
    // The newest activities first; the counts over all of them.
    QList<QJsonObject> all = m_context.store.all(tables::activities);
    // The reversal gives the newest first only as long as the store lists its records oldest
    // first; no date is compared here.
    std::reverse(all.begin(), all.end());
    qint64 finished = 0, live = 0;
    QJsonArray items;
    for (const QJsonObject &activity : std::as_const(all)) {
        const int statut = activity.value(QStringLiteral("statut")).toInt();
        finished += statut == dashboardFinishedActivity ? 1 : 0;
        live += statut == dashboardLiveActivity ? 1 : 0;
        // Continues instead of breaking: the list is full, but the remaining activities still have
        // to be counted.
        if (items.size() == dashboardActivityItems)
            continue;
        items.append(QJsonObject{{QStringLiteral("id"), activity.value(QStringLiteral("id"))},
                                 {QStringLiteral("titre"), activity.value(QStringLiteral("titre"))},
                                 {QStringLiteral("lieu"), activity.value(QStringLiteral("lieu"))},
                                 {QStringLiteral("date"), activity.value(QStringLiteral("date"))},
                                 {QStringLiteral("heure"), activity.value(QStringLiteral("heure"))},
                                 {QStringLiteral("statut"), statut},
                                 {QStringLiteral("equipe"),
                                  activity.value(QStringLiteral("team")).toObject().value(QStringLiteral("nom"))}});
    }
    return {{QStringLiteral("items"), items},
            {QStringLiteral("finished"), finished},
            {QStringLiteral("in_progress"), live}};
}

QJsonArray AdminDashboardApi::tasks() const
{
    // The tasks of the activities (given to a participant) and of the teams (given to no
    // one), the newest first.
    QList<QJsonObject> rows;
    // Gives both kinds of task the same row shape, so they can be sorted and cut as one list.
    // Without a recipient both name fields are null.
    const auto add = [&rows](const QJsonObject &task, const std::optional<QJsonObject> &recipient) {
        rows.append(
            QJsonObject{{QStringLiteral("id"), task.value(QStringLiteral("id"))},
                        {QStringLiteral("tache"), task.value(QStringLiteral("tache"))},
                        {QStringLiteral("statut"), task.value(QStringLiteral("statut"))},
                        {QStringLiteral("created_at"), task.value(QStringLiteral("created_at"))},
                        {QStringLiteral("nom_dest"),
                         recipient ? recipient->value(QStringLiteral("nom")) : QJsonValue(QJsonValue::Null)},
                        {QStringLiteral("prenoms_dest"),
                         recipient ? recipient->value(QStringLiteral("prenoms")) : QJsonValue(QJsonValue::Null)}});
    };
    for (const QJsonObject &task : m_context.store.all(ActivitiesApi::tasksTable))
        add(task, m_context.store.find(users::table, intOf(task, QStringLiteral("id_utilisateur"))));
    for (const QJsonObject &task : m_context.store.all(TeamFiguresApi::tasksTable))
        add(task, std::nullopt);
    // Creation times are compared as text, so both tables must write them in the same format. On
    // equal times the activities' tasks stay ahead, as they were added first.
    std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return textAt(a, QStringLiteral("created_at")) > textAt(b, QStringLiteral("created_at"));
    });
    QJsonArray list;
    for (const QJsonObject &row : std::as_const(rows).first(std::min(rows.size(), dashboardTaskCount)))
        list.append(row);
    return list;
}

// One row for each plan, in store order, with zeros where nobody subscribed. Subscriptions to a
// plan that isn't in the table are not counted anywhere.
QJsonArray AdminDashboardApi::subscriptionsByPlan() const
{
    const QList<QJsonObject> subscriptions = m_context.store.all(subscriptionsTable);
    QJsonArray list;
    for (const QJsonObject &plan : m_context.store.all(PlansApi::table)) {
        qint64 count = 0;
        double amount = 0.0;
        for (const QJsonObject &subscription : subscriptions) {
            if (intOf(subscription, QStringLiteral("id_plan")) != recordId(plan))
                continue;
            ++count;
            // An amount that isn't a number adds 0, though the subscription is still counted. Two
            // subscriptions of 10 and 15 give count 2 and montant 25.
            amount += subscription.value(QStringLiteral("montant")).toDouble();
        }
        list.append(QJsonObject{{QStringLiteral("id"), plan.value(QStringLiteral("id"))},
                                {QStringLiteral("nom"), plan.value(QStringLiteral("nom"))},
                                {QStringLiteral("prix"), plan.value(QStringLiteral("prix"))},
                                {QStringLiteral("count"), count},
                                {QStringLiteral("montant"), amount}});
    }
    return list;
}

// Keeps a sum and a number of evaluations for each month and divides only at the end.
QJsonArray AdminDashboardApi::performanceByMonth() const
{
    // The months of the results that hold evaluations, with their average value.
    const QDate first = m_context.now().date().addMonths(-(resultMonths - 1));
    QMap<QString, std::pair<double, int>> months;
    for (int i = 0; i < resultMonths; ++i)
        months.insert(monthOf(first.addMonths(i)), {0.0, 0});
    for (const QJsonObject &skill : m_context.store.all(TeamFiguresApi::skillsTable)) {
        const auto month = months.find(textAt(skill, QStringLiteral("created_at")).left(7));
        // Values that aren't numbers are left out altogether; read as 0 they would pull the
        // average down.
        if (month == months.end() || !skill.value(QStringLiteral("valeur")).isDouble())
            continue;
        month->first += skill.value(QStringLiteral("valeur")).toDouble();
        ++month->second;
    }
    QJsonArray list;
    for (auto month = months.cbegin(); month != months.cend(); ++month) {
        // Leaving out months without evaluations also avoids dividing by zero. Values 7, 8 and 8
        // give 23 / 3, sent as 7.7.
        if (month->second > 0) {
            list.append(QJsonObject{{QStringLiteral("month"), month.key()},
                                    {QStringLiteral("avg"), roundedToTenth(month->first / month->second)}});
        }
    }
    return list;
}

// Ranks users by the average of all their evaluations, with no limit on the period. One evaluation
// is enough to be ranked.
QJsonArray AdminDashboardApi::topPerformers() const
{
    QMap<qint64, std::pair<double, int>> sums;
    for (const QJsonObject &skill : m_context.store.all(TeamFiguresApi::skillsTable)) {
        if (!skill.value(QStringLiteral("valeur")).isDouble())
            continue;
        // The first use of a user's key creates the pair as zeros. Since this comes after the
        // number check, each entry ends with a count of at least 1 and the division below is
        // sound.
        auto &sum = sums[intOf(skill, QStringLiteral("id_utilisateur"))];
        sum.first += skill.value(QStringLiteral("valeur")).toDouble();
        ++sum.second;
    }
    QList<std::pair<qint64, double>> averages;
    for (auto sum = sums.cbegin(); sum != sums.cend(); ++sum)
        averages.append({sum.key(), roundedToTenth(sum->first / sum->second)});
    // The averages arrive in ascending order of user id from the QMap, and the stable sort keeps
    // that order among ties, so the ranking is repeatable.
    std::stable_sort(averages.begin(), averages.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    const QDate today = m_context.now().date();
    QJsonArray list;
    for (const auto &[userId, average] : std::as_const(averages)) {
        // The limit is applied here, not by cutting the averages beforehand, so that a user who
        // can't be found gives the place to the next one.
        if (list.size() == dashboardPerformerCount)
            break;
        const auto user = m_context.store.find(users::table, userId);
        if (!user)
            continue;
        list.append(QJsonObject{{QStringLiteral("id"), userId},
                                {QStringLiteral("nom"), user->value(QStringLiteral("nom"))},
                                {QStringLiteral("prenoms"), user->value(QStringLiteral("prenoms"))},
                                {QStringLiteral("avatar"), user->value(QStringLiteral("avatar"))},
                                {QStringLiteral("moyenne"), average},
                                {QStringLiteral("age"), ageOn(*user, today)}});
    }
    return list;
}

} // namespace kelza::devserver
