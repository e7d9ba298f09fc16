/*
 * Adds the records the administrators' dashboard needs on top of the demo data: subscriptions, one
 * unusual member, one unusual task and two unusual activities. addDashboardStates calls the four
 * steps in turn; each reads what it builds on (plans, users or teams) from the store and adds
 * nothing where the record it looks for is not there. Nothing is drawn at random, and no step
 * looks for records it added before, so a second call on the same store would insert them again.
 */
#include "demo_dashboard.h"

#include "activities_api.h"
#include "admin_dashboard_api.h"
#include "json_fields.h"
#include "plans_api.h"
#include "store_tables.h"
#include "team_figures_api.h"
#include "users.h"

#include <QJsonArray>

namespace kelza::devserver::demo_dashboard {

namespace {

// The match is on the exact surname and the first stored user with it wins; nullopt when there is
// none.
std::optional<QJsonObject> userNamed(const RecordStore &store, const QString &nom)
{
    return store.findFirst(users::table,
                           [&nom](const QJsonObject &user) { return user.value(QStringLiteral("nom")) == nom; });
}

// Subscriptions per plan name, each paying the plan's price; "Académie" has none.
void addSubscriptions(ServerContext &context)
{
    const QList<std::pair<QString, int>> subscribed = {
        {QStringLiteral("Découverte"), 4}, {QStringLiteral("Club"), 3},        {QStringLiteral("Club Plus"), 2},
        {QStringLiteral("Ligue"), 1},      {QStringLiteral("Saison 2025"), 2},
    };
    const QList<QJsonObject> subscribers = context.store.all(users::table);
    // Counts the subscriptions over all plans, not per plan, and so sets both the date and the
    // subscriber of each one.
    qsizetype next = 0;
    for (const auto &[planName, count] : subscribed) {
        // A lambda could not capture a structured binding before C++20, so the name gets an
        // ordinary reference for the search.
        const QString &name = planName;
        const auto plan = context.store.findFirst(
            PlansApi::table, [&name](const QJsonObject &p) { return p.value(QStringLiteral("nom")) == name; });
        if (!plan)
            continue;
        for (int i = 0; i < count; ++i) {
            // One week further back each time: the first is 7 days old and the twelfth, with all
            // five plans found, 84. A plan that is not found does not move the counter and leaves
            // no gap.
            const QDateTime at = context.now().addDays(-7 * (next + 1));
            // The users take turns and start over when there are fewer of them than subscriptions,
            // so the store needs at least one user here. The amount is the plan's price as it
            // stands now, kept in the subscription itself.
            context.store.insert(
                AdminDashboardApi::subscriptionsTable,
                {{QStringLiteral("id_plan"), recordId(*plan)},
                 {QStringLiteral("id_utilisateur"), recordId(subscribers.at(next % subscribers.size()))},
                 {QStringLiteral("montant"), plan->value(QStringLiteral("prix"))},
                 {QStringLiteral("created_at"), ServerContext::timestamp(at)}});
            ++next;
        }
    }
}

// An honorary president without telephone, born in a year only, rated above everyone.
void addHonoraryManager(ServerContext &context)
{
    auto user = userNamed(context.store, QStringLiteral("Bléhoué"));
    if (!user)
        return;
    user->insert(QStringLiteral("telephone"), QJsonValue::Null);
    user->insert(QStringLiteral("date_de_naissance"), QStringLiteral("1972"));
    // The changes were made on the full stored record, so its other values go back with them.
    context.store.replace(users::table, *user);
    context.store.insert(tables::positions,
                         {{QStringLiteral("id_utilisateur"), recordId(*user)},
                          {QStringLiteral("id_equipe"), QJsonValue::Null},
                          {QStringLiteral("poste"), QStringLiteral("Présidente d'Honneur")},
                          {QStringLiteral("type"), QStringLiteral("Postes Honorifiques")},
                          {QStringLiteral("statut"), 1},
                          {QStringLiteral("created_at"), ServerContext::timestamp(context.now().addDays(-400))}});
    struct Rating
    {
        QString performance, categorie, type;
        double value;
    };
    // Both values lie above 95.5, the highest that DemoBuilder gives its players.
    const QList<Rating> ratings = {
        {QStringLiteral("Tête"), QStringLiteral("DEF (Défensive)"), QStringLiteral("Techniques"), 97},
        {QStringLiteral("Agilité"), QStringLiteral("SPD (Speed)"), QStringLiteral("Physiques"), 98.5},
    };
    for (const Rating &rating : ratings) {
        context.store.insert(TeamFiguresApi::skillsTable,
                             {{QStringLiteral("id_utilisateur"), recordId(*user)},
                              {QStringLiteral("id_activite"), QJsonValue::Null},
                              {QStringLiteral("performance"), rating.performance},
                              {QStringLiteral("valeur"), rating.value},
                              {QStringLiteral("categorie"), rating.categorie},
                              {QStringLiteral("type"), rating.type},
                              {QStringLiteral("created_at"), context.nowText()}});
    }
}

// The task hangs on the first team in the store; without a team there is none. Its status 5 lies
// outside the 0, 1 and 2 that DemoBuilder gives its tasks.
void addOddTask(ServerContext &context)
{
    const QList<QJsonObject> teams = context.store.all(tables::teams);
    if (teams.isEmpty())
        return;
    context.store.insert(TeamFiguresApi::tasksTable,
                         {{QStringLiteral("id_equipe"), recordId(teams.first())},
                          {QStringLiteral("tache"), QStringLiteral("Vérifier les licences avant la coupe")},
                          {QStringLiteral("statut"), 5},
                          {QStringLiteral("owner"), QJsonValue::Null},
                          {QStringLiteral("created_at"), context.nowText()}});
}

// Two activities of the administrator without team: a finished one whose time carries
// seconds, and one to come without place whose time is too short to read.
void addOddActivities(ServerContext &context)
{
    // The first administrator found owns both activities.
    const auto admin = context.store.findFirst(users::table, [](const QJsonObject &u) { return users::isAdmin(u); });
    if (!admin)
        return;
    struct Seed
    {
        QString titre, lieu, heure;
        int dayOffset, statut;
    };
    // Offsets count days from today, so the finished one stays in the past and the other ahead
    // whenever the data is built.
    const QList<Seed> seeds = {
        {QStringLiteral("Assemblée générale des clubs"), QStringLiteral("Maison des sports"),
         QStringLiteral("17:45:00"), -3, 3},
        {QStringLiteral("Formation des arbitres"), QString(), QStringLiteral("9h"), 4, 0},
    };
    for (const Seed &seed : seeds) {
        const QString now = context.nowText();
        context.store.insert(
            ActivitiesApi::table,
            {{QStringLiteral("id_utilisateur"), recordId(*admin)},
             {QStringLiteral("id_equipe"), QJsonValue::Null},
             {QStringLiteral("titre"), seed.titre},
             {QStringLiteral("contenu"), QStringLiteral("Rencontre organisée par l'administration de la plateforme.")},
             {QStringLiteral("date"), context.now().date().addDays(seed.dayOffset).toString(Qt::ISODate)},
             {QStringLiteral("heure"), seed.heure},
             {QStringLiteral("lieu"), orNull(seed.lieu)},
             {QStringLiteral("categorie"), QJsonValue::Null},
             {QStringLiteral("genre"), QJsonValue::Null},
             {QStringLiteral("statut"), seed.statut},
             {QStringLiteral("owner"), users::personRef(*admin)},
             {QStringLiteral("team"), QJsonValue::Null},
             {QStringLiteral("participants"), QJsonArray()},
             {QStringLiteral("updated_at"), now}});
    }
}

} // namespace

void addDashboardStates(ServerContext &context)
{
    addSubscriptions(context);
    addHonoraryManager(context);
    addOddTask(context);
    addOddActivities(context);
}

} // namespace kelza::devserver::demo_dashboard
