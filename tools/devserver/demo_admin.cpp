/*
 * Adds accounts, teams, venues and competitions in many different states, with blocked accounts,
 * missing values and varied statuses, for the administration side of the demo. addAdminStates()
 * picks an existing administrator first, then adds the accounts, because one of them, the one
 * without names, is needed as the owner of a venue. Teams, venues and competitions follow. One
 * Stamps object passes through all the steps, so the change times follow the order in which the
 * records are added.
 */
#include "demo_admin.h"

#include "competitions.h"
#include "json_fields.h"
#include "store_tables.h"
#include "users.h"

#include <QJsonArray>

namespace kelza::devserver::demo_admin {

namespace {

// One account to add. Empty texts are stored as null rather than as empty strings, and the search
// for the account without names depends on that.
struct AccountSeed
{
    QString prenoms; // empty: none
    QString nom; // empty: none
    QString email; // empty: none
    QString genre; // empty: none
    QString birth; // empty: none
    int statut;
    bool blocked;
    bool admin;
};

// The last three values of a seed are status, blocked and administrator. The position in the list
// also decides the phone number and the change time, so a seed put in the middle shifts both for
// all that follow. The seed without names must stay, since addVenues() needs its account.
const QList<AccountSeed> accountSeeds = {
    {QStringLiteral("Rokia"), QStringLiteral("Sylla"), QStringLiteral("rokia.sylla@kelza.test"),
     QStringLiteral("Féminin"), QStringLiteral("1988-04-12"), 1, false, true},
    {QStringLiteral("Yves"), QStringLiteral("Achi"), QStringLiteral("yves.achi@kelza.test"), QStringLiteral("Masculin"),
     QStringLiteral("1979-09-30"), 0, false, false},
    {QStringLiteral("Mariam"), QStringLiteral("Bakayoko"), QStringLiteral("mariam.bakayoko@kelza.test"),
     QStringLiteral("Féminin"), QStringLiteral("2001-02-03"), 0, true, false},
    {QStringLiteral("Olivier"), QStringLiteral("Dago"), QStringLiteral("olivier.dago@kelza.test"),
     QStringLiteral("Masculin"), QStringLiteral("1995-11-21"), 2, false, false},
    {QStringLiteral("Clarisse"), QStringLiteral("Ehouman"), QString(), QStringLiteral("Féminin"),
     QStringLiteral("1999-06-15"), 2, false, false},
    {QStringLiteral("Patrice"), QStringLiteral("Gnahoré"), QStringLiteral("patrice.gnahore@kelza.test"),
     QStringLiteral("Masculin"), QStringLiteral("1983-01-08"), 5, false, false},
    {QStringLiteral("Bintou"), QStringLiteral("Kanté"), QStringLiteral("bintou.kante@kelza.test"), QString(), QString(),
     5, false, false},
    {QStringLiteral("Roger"), QStringLiteral("Lago"), QStringLiteral("roger.lago@kelza.test"),
     QStringLiteral("Masculin"), QStringLiteral("1970-03-19"), 6, false, false},
    {QStringLiteral("Estelle"), QStringLiteral("Méité"), QStringLiteral("estelle.meite@kelza.test"),
     QStringLiteral("Féminin"), QStringLiteral("1991-12-01"), 6, true, false},
    // Without names: the owner of a venue.
    {QString(), QString(), QString(), QString(), QString(), 1, false, false},
    {QStringLiteral("Sandrine"), QStringLiteral("Oulaï"), QStringLiteral("sandrine.oulai@kelza.test"),
     QStringLiteral("Féminin"), QStringLiteral("2008-07-22"), 1, false, false},
    {QStringLiteral("Gaoussou"), QStringLiteral("Ouédraogo"), QStringLiteral("gaoussou.ouedraogo@kelza.test"),
     QStringLiteral("Masculin"), QStringLiteral("2010-05-05"), 1, true, false},
    {QStringLiteral("Edwige"), QStringLiteral("Séka"), QStringLiteral("edwige.seka@kelza.test"),
     QStringLiteral("Féminin"), QString(), 3, false, false},
    {QStringLiteral("Ange"), QStringLiteral("Tapé"), QString(), QStringLiteral("Masculin"),
     QStringLiteral("1986-10-10"), 4, false, false},
    {QStringLiteral("Noël"), QStringLiteral("Touré"), QStringLiteral("noel.toure@kelza.test"),
     QStringLiteral("Masculin"), QStringLiteral("1965-12-25"), 7, false, false},
    {QStringLiteral("Awa"), QStringLiteral("Zadi"), QStringLiteral("awa.zadi@kelza.test"), QStringLiteral("Féminin"),
     QStringLiteral("2004-08-14"), 1, false, false},
    {QStringLiteral("Koffi"), QStringLiteral("Adjoumani"), QStringLiteral("koffi.adjoumani@kelza.test"), QString(),
     QStringLiteral("1998-02-28"), 1, false, false},
    {QStringLiteral("Djénéba"), QStringLiteral("Bléhoué"), QString(), QStringLiteral("Féminin"), QString(), 1, false,
     false},
    {QStringLiteral("Hamed"), QStringLiteral("Coulibaly"), QStringLiteral("hamed.coulibaly@kelza.test"),
     QStringLiteral("Masculin"), QStringLiteral("1993-04-04"), 3, false, false},
    {QStringLiteral("Lucie"), QStringLiteral("Yoboué"), QStringLiteral("lucie.yoboue@kelza.test"),
     QStringLiteral("Féminin"), QStringLiteral("2002-09-09"), 1, false, false},
};

// Change times one second apart, the last one a little before now, so that every record
// added here has a change time of its own.
class Stamps
{
public:
    // The clock is read once, so the times depend only on the number of calls. The 35 records
    // added here take the offsets from 600 down to 566 seconds before now; a 601st call would
    // reach now itself.
    explicit Stamps(const ServerContext &context)
        : m_start(context.now().addSecs(-600))
    { }

    // The first call gives the start time itself, as the tick is raised afterwards. The functions
    // below take the object by reference, because a copy would count on its own and repeat times.
    QString next() { return ServerContext::timestamp(m_start.addSecs(m_tick++)); }

private:
    QDateTime m_start;
    int m_tick = 0;
};

// The one place that decides how an owner appears in the teams, venues and competitions added
// here.
QJsonObject demoOwnerRef(const QJsonObject &user)
{
    return users::personRef(user);
}

void addAccounts(ServerContext &context, Stamps &stamps)
{
    for (qsizetype i = 0; i < accountSeeds.size(); ++i) {
        const AccountSeed &seed = accountSeeds.at(i);
        // Taken once per account, so that the creation and change times are equal and each account
        // uses up a single second.
        const QString now = stamps.next();
        // The phone number ends in the index plus 10, filled up to five digits: the first account
        // ends in 00010 and the twentieth in 00029. This keeps the numbers different from one
        // another within the list.
        context.store.insert(
            users::table,
            {{QStringLiteral("nom"), orNull(seed.nom)},
             {QStringLiteral("prenoms"), orNull(seed.prenoms)},
             {QStringLiteral("email"), orNull(seed.email)},
             {QStringLiteral("telephone"), QStringLiteral("+22507100%1").arg(i + 10, 5, 10, QLatin1Char('0'))},
             {QStringLiteral("telephone_verifie"), true},
             {QStringLiteral("avatar"), QJsonValue::Null},
             {QStringLiteral("genre"), orNull(seed.genre)},
             {QStringLiteral("date_de_naissance"), orNull(seed.birth)},
             {QStringLiteral("pays"), QStringLiteral("Côte d'Ivoire")},
             {QStringLiteral("ville"), QStringLiteral("Abidjan")},
             {QStringLiteral("statut"), seed.statut},
             {QStringLiteral("is_blocked"), seed.blocked},
             {QStringLiteral("is_admin"), seed.admin},
             {QStringLiteral("created_at"), now},
             {QStringLiteral("updated_at"), now}});
    }
}

void addTeams(ServerContext &context, const QJsonObject &owner, Stamps &stamps)
{
    // The owner's id and the owner's reference are passed separately, so a team can have neither,
    // with id 0 and a null reference. Both kinds of team start without members, matches or
    // competitions, and "members_count" stands on the team and in its statistics, so the two must
    // be changed together.
    const auto team = [&stamps](const QString &nom, const QJsonValue &lieu, int statut, const QJsonValue &ownerRef,
                                qint64 ownerId) {
        const QString stamp = stamps.next();
        return QJsonObject{{QStringLiteral("id_utilisateur"), ownerId},
                           {QStringLiteral("nom"), nom},
                           {QStringLiteral("lieu"), lieu},
                           {QStringLiteral("logo"), QJsonValue::Null},
                           {QStringLiteral("statut"), statut},
                           {QStringLiteral("members_count"), 0},
                           {QStringLiteral("statistics"),
                            QJsonObject{{QStringLiteral("total_matches"), 0},
                                        {QStringLiteral("wins"), 0},
                                        {QStringLiteral("draws"), 0},
                                        {QStringLiteral("defeats"), 0},
                                        {QStringLiteral("goals_scored"), 0},
                                        {QStringLiteral("goals_conceded"), 0},
                                        {QStringLiteral("points"), 0},
                                        {QStringLiteral("members_count"), 0}}},
                           {QStringLiteral("owner"), ownerRef},
                           {QStringLiteral("competitions"), QJsonArray{}},
                           {QStringLiteral("created_at"), stamp},
                           {QStringLiteral("updated_at"), stamp}};
    };
    // A status no table knows, without owner, place or logo.
    context.store.insert(tables::teams,
                         team(QStringLiteral("FC Bouaké Vétérans"), QJsonValue::Null, 5, QJsonValue::Null, 0));
    // The counterpart of the team above, with a place and with the administrator both as id and as
    // reference.
    context.store.insert(tables::teams,
                         team(QStringLiteral("Étoile de Yamoussoukro Dames"), QStringLiteral("Yamoussoukro"), 2,
                              demoOwnerRef(owner), recordId(owner)));
}

void addVenues(ServerContext &context, const QJsonObject &owner, const QJsonObject &nameless, Stamps &stamps)
{
    // Who added the venue: the administrator, nobody, or an account without names.
    enum class VenueOwner { admin, none, nameless };
    // The coordinates are JSON values rather than numbers so that a venue can have none: null says
    // "unknown", whereas 0 would be a real position. An empty place is stored as null as well.
    struct VenueSeed
    {
        QString nom;
        QString lieu;
        QJsonValue latitude;
        QJsonValue longitude;
        int statut;
        VenueOwner owner;
    };
    const QList<VenueSeed> seeds = {
        {QStringLiteral("Stade de la Paix"), QStringLiteral("Bouaké"), 7.6906, -5.0303, 0, VenueOwner::admin},
        {QStringLiteral("Stade Félix Houphouët-Boigny de Yamoussoukro"), QStringLiteral("Yamoussoukro"), 6.8206,
         -5.2767, 2, VenueOwner::admin},
        {QStringLiteral("Terrain du Port de San-Pédro"), QStringLiteral("San-Pédro"), 4.7485, -6.6363, 3,
         VenueOwner::none},
        {QStringLiteral("Complexe de Korhogo"), QString(), 9.4580, -5.6296, 1, VenueOwner::nameless},
        {QStringLiteral("Terrain Municipal de Man"), QStringLiteral("Man"), QJsonValue::Null, QJsonValue::Null, 9,
         VenueOwner::admin},
        {QStringLiteral("Stade Léon Robert"), QStringLiteral("Daloa"), 6.8774, -6.4502, 1, VenueOwner::none},
    };
    for (const VenueSeed &seed : seeds) {
        const QString now = stamps.next();
        // Only the nameless case changes the account. A venue marked `none` therefore still
        // carries the administrator's id in "id_utilisateur", and what makes it ownerless in the
        // answer is its null "owner" further down. Both sides of the choice are references of the
        // same type, so no record is copied.
        const QJsonObject &account = seed.owner == VenueOwner::nameless ? nameless : owner;
        // The owner reference as the field records carry it: no avatar.
        QJsonObject ref = demoOwnerRef(account);
        // Works on the local reference, so the account itself keeps its avatar.
        ref.remove(QStringLiteral("avatar"));
        context.store.insert(
            tables::fields,
            {{QStringLiteral("id_utilisateur"), recordId(account)},
             {QStringLiteral("nom_terrain"), seed.nom},
             {QStringLiteral("lieu"), orNull(seed.lieu)},
             {QStringLiteral("latitude"), seed.latitude},
             {QStringLiteral("longitude"), seed.longitude},
             {QStringLiteral("photo"), QJsonValue::Null},
             {QStringLiteral("statut"), seed.statut},
             {QStringLiteral("owner"), seed.owner == VenueOwner::none ? QJsonValue::Null : QJsonValue(ref)},
             {QStringLiteral("created_at"), now},
             {QStringLiteral("updated_at"), now}});
    }
}

void addCompetitions(ServerContext &context, const QJsonObject &owner, Stamps &stamps)
{
    struct CompetitionSeed
    {
        QString nom;
        QString categorie;
        QString genre;
        QString saison;
        QString description;
        int statut;
        // Decides only whether the "owner" reference is filled in. "id_utilisateur" names the
        // administrator in either case, as for the venues marked `none`.
        bool owned;
    };
    // Between them the seeds leave out season, description, category and gender in different
    // combinations, so that each of these also occurs as null. The name and the status are present
    // in every seed.
    const QList<CompetitionSeed> seeds = {
        {QStringLiteral("Tournoi de Noël de Bouaké"), QStringLiteral("Junior"), QStringLiteral("Masculin"),
         QStringLiteral("2026-2027"), QStringLiteral("Un tournoi d'une journée entre les juniors du centre."), 0, true},
        {QStringLiteral("Championnat Régional Dames"), QStringLiteral("Senior"), QStringLiteral("Féminin"),
         QStringLiteral("2026-2027"), QString(), 1, true},
        {QStringLiteral("Coupe des Vétérans"), QStringLiteral("Major"), QStringLiteral("Masculin"), QString(),
         QStringLiteral("Pour les plus de quarante ans."), 3, false},
        {QStringLiteral("Ligue des Minimes"), QStringLiteral("Minime"), QString(), QStringLiteral("2025-2026"),
         QStringLiteral("La saison passée des minimes."), 3, true},
        // Nothing but its name and status.
        {QStringLiteral("Challenge de San-Pédro"), QString(), QString(), QString(), QString(), 2, false},
        {QStringLiteral("Trophée des Cadettes"), QStringLiteral("Cadet"), QStringLiteral("Féminin"),
         QStringLiteral("2026-2027"), QStringLiteral("Le premier trophée des cadettes."), 0, false},
        {QStringLiteral("Interclubs de Korhogo"), QStringLiteral("Senior"), QStringLiteral("Masculin"), QString(),
         QString(), 1, true},
    };
    for (const CompetitionSeed &seed : seeds) {
        const QString now = stamps.next();
        // No competition has teams, fields or a start date yet, and both match counts are 0 to
        // agree with that. A seed that brought in teams or matches would need its counts set along
        // with them.
        context.store.insert(
            competitions::table,
            {{QStringLiteral("id_utilisateur"), recordId(owner)},
             {QStringLiteral("nom"), seed.nom},
             {QStringLiteral("description"), orNull(seed.description)},
             {QStringLiteral("categorie"), orNull(seed.categorie)},
             {QStringLiteral("genre"), orNull(seed.genre)},
             {QStringLiteral("saison"), orNull(seed.saison)},
             {QStringLiteral("date_debut"), QJsonValue::Null},
             {QStringLiteral("heure_debut"), QJsonValue::Null},
             {QStringLiteral("statut"), seed.statut},
             {QStringLiteral("selection"), 0},
             {QStringLiteral("photo"), QJsonValue::Null},
             {QStringLiteral("teams"), QJsonArray{}},
             {QStringLiteral("fields"), QJsonArray{}},
             {QStringLiteral("matches_count"), 0},
             {QStringLiteral("finished_matches_count"), 0},
             {QStringLiteral("owner"), seed.owned ? QJsonValue(demoOwnerRef(owner)) : QJsonValue::Null},
             {QStringLiteral("created_at"), now},
             {QStringLiteral("updated_at"), now}});
    }
}

} // namespace

void addAdminStates(ServerContext &context)
{
    // The records the administrators add go to the first administrator.
    const auto owner =
        context.store.findFirst(users::table, [](const QJsonObject &user) { return users::isAdmin(user); });
    // Without an administrator already in the store nothing is added at all. The search runs
    // before addAccounts(), so the administrator among the seeds cannot be the one found.
    if (!owner)
        return;
    // Created once and shared, since a second object would start again at the same time and give
    // records equal change times.
    Stamps stamps(context);
    addAccounts(context, stamps);
    // Takes the first account whose "nom" is null, in practice the seed without names unless an
    // earlier account matches too. A record that lacks the key altogether does not match, as a
    // missing value is undefined and not null. When nothing is found, the accounts stay and the
    // rest is left out.
    const auto nameless = context.store.findFirst(
        users::table, [](const QJsonObject &user) { return user.value(QStringLiteral("nom")).isNull(); });
    if (!nameless)
        return;
    // The order of these calls shows in the change times: accounts are the oldest, then teams and
    // venues, and competitions are the newest.
    addTeams(context, *owner, stamps);
    addVenues(context, *owner, *nameless, stamps);
    addCompetitions(context, *owner, stamps);
}

} // namespace kelza::devserver::demo_admin
