/*
 * Fills the development server's store with one coherent set of demo records and writes the
 * pictures that go with them. fill() first runs DemoBuilder, which empties the store and builds
 * users, teams, fields, competitions, matches and the rest in order; the demo_* functions then add
 * their states. Plans written in the code name users, teams, fields and competitions by position
 * in the builder's lists, and short copies of those records end up inside later ones. The steps
 * share these positions, one seeded random generator and one clock, so an added draw, stamp or
 * list entry changes what follows.
 */
#include "demo_data.h"

#include "auth_api.h"
#include "demo_activities.h"
#include "demo_admin.h"
#include "demo_calendar.h"
#include "demo_careers.h"
#include "demo_competitions.h"
#include "demo_dashboard.h"
#include "demo_matches.h"
#include "demo_media.h"
#include "demo_messages.h"
#include "demo_news.h"
#include "demo_plans.h"
#include "demo_users.h"
#include "fields_api.h"
#include "json_fields.h"
#include "matches.h"
#include "users.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>

namespace kelza::devserver::demo_data {

namespace {

const QString season = QStringLiteral("2026-2027");

// A club's teams, one owner and two colours. Teams are created in the order written here, and two
// entries with the same name share one pool of players.
struct Club
{
    QString name;
    QString place;
    int ownerIndex; // index into the user list
    QColor primary;
    QColor secondary;
    QList<std::pair<QString, QString>> teams; // team name, age category
};

// One fixture, with positions in the builder's lists in place of ids, which exist once the records
// are stored. The goals count only when statut is 1 or 3 (finished); for other values buildMatches
// writes neither events nor scores.
struct MatchPlan
{
    int home; // team index
    int away;
    int competition; // competition index, -1 for a friendly
    int dayOffset;
    QString hour;
    int statut;
    int homeGoals;
    int awayGoals;
    int field; // field index
};

// The team's first goal among `events`, when it scored.
std::optional<QJsonObject> firstGoalOf(const QJsonArray &events, qint64 teamId)
{
    // The order is that of the array, not of the match clock: buildMatches appends goals as it
    // draws them, and fill() sorts the events by time later. With goals appended at 70:12 and then
    // 31:05, the one at 70:12 is returned.
    for (const QJsonValue &value : events) {
        const QJsonObject event = value.toObject();
        if (intOf(event, QStringLiteral("id_equipe")) == teamId &&
            event.value(QStringLiteral("jeu")).toString() == QStringLiteral("Buts Marqués"))
            return event;
    }
    return std::nullopt;
}

// Builds the records in order, each with a change time a little later than the last.
class DemoBuilder
{
public:
    // The seed is fixed, so the same sequence of draws gives the same values in each run. The
    // current time is read once, so that dates worked out around midnight refer to one day. m_base
    // is computed from m_now, which must stay declared before it, since members are initialised in
    // declaration order.
    DemoBuilder(ServerContext &context, QString mediaRoot)
        : m_context(context)
        , m_mediaRoot(std::move(mediaRoot))
        , m_random(20261214)
        , m_now(context.now())
        , m_base(m_now.addDays(-21))
    { }

    // Each step reads lists filled by those above it: teams and fields need the users,
    // competitions copy teams and fields, matches need all of these, and finishTeams sums up the
    // matches. The order also fixes the stamps and the random draws, which buildMatches takes
    // first and buildSkillsAndTasks continues.
    void build()
    {
        // Anything the store held before is dropped, so a repeated fill adds no duplicates.
        m_context.store.clear();
        buildUsers();
        buildClubsAndTeams();
        buildFields();
        buildCompetitions();
        buildMatches();
        finishTeams();
        buildActivities();
        buildNews();
        buildConversations();
        buildNotifications();
        buildSkillsAndTasks();
        buildLargeSquad();
        demo_activities::addActivityStates(m_context, m_now.date(), m_now);
    }

private:
    // Returns a new moment 11 minutes after the last, counted from 21 days before now. Those 21
    // days hold 2749 such steps, so more calls than that would give times in the future. A time
    // shared by several values must be kept in a variable, as a second call returns another one.
    QString stamp()
    {
        m_tick += 1;
        return ServerContext::timestamp(m_base.addSecs(m_tick * 11 * 60));
    }

    QString day(int offset) const { return m_now.date().addDays(offset).toString(Qt::ISODate); }

    QJsonObject user(int index) const { return m_users.at(index); }
    qint64 userId(int index) const { return recordId(m_users.at(index)); }

    void buildUsers();
    void buildClubsAndTeams();
    void buildFields();
    void buildCompetitions();
    void buildMatches();
    void finishTeams();
    void buildActivities();
    void buildNews();
    void buildConversations();
    void buildNotifications();
    void buildSkillsAndTasks();
    void buildLargeSquad();

    // The short form of a team that is copied into competitions. It takes the logo as it stands,
    // so buildClubsAndTeams must have set it in m_teams before.
    QJsonObject teamRef(int team) const
    {
        const Json &t = m_teams.at(team);
        return {{QStringLiteral("id"), t.value(QStringLiteral("id"))},
                {QStringLiteral("nom"), t.value(QStringLiteral("nom"))},
                {QStringLiteral("logo"), t.value(QStringLiteral("logo"))}};
    }
    QJsonObject fieldRef(int field) const
    {
        const Json &f = m_fields.at(field);
        return {{QStringLiteral("id"), f.value(QStringLiteral("id"))},
                {QStringLiteral("nom_terrain"), f.value(QStringLiteral("nom_terrain"))},
                {QStringLiteral("lieu"), f.value(QStringLiteral("lieu"))},
                {QStringLiteral("photo"), f.value(QStringLiteral("photo"))}};
    }
    // Players (the "Joueurs" posts) of a team, by user index.
    QList<int> playersOf(int team) const { return m_teamPlayers.value(team); }

    ServerContext &m_context;
    QString m_mediaRoot;
    // Shared by the match and skill steps. One draw more or fewer shifts those after it, which is
    // why later additions take their variety from formulas on indexes instead.
    QRandomGenerator m_random;
    QDateTime m_now;
    QDateTime m_base;
    qint64 m_tick = 0;
    // Staff at 0 to 3, then the players at 4 to 31 in the order of playerNames. Plans and formulas
    // rely on these positions.
    QList<Json> m_users;
    // Positions follow the clubs list, from 0 for ES Plateau Seniors to 14 for ES Plateau
    // Vétérans. These copies get the logo and the statistics before finishTeams writes them to the
    // store.
    QList<Json> m_teams;
    // Parallel to m_teams, like m_teamOwners: one entry per team at the same position.
    QList<QString> m_teamPlaces;
    QList<int> m_teamOwners;
    QHash<int, QList<int>> m_teamPlayers;
    QList<Json> m_fields;
    QList<Json> m_competitions;
    // Parallel to m_competitions: the positions of the registered teams, from which finishTeams
    // finds the competitions of a team.
    QList<QList<int>> m_competitionTeams;
    QList<Json> m_matches;
};

// Position i becomes user i + 4. Positions 16 to 21 are the women, a range that buildUsers and
// buildClubsAndTeams each state for themselves, and the last five entries stay out of the teams as
// match officials. A name inserted in the middle would move these ranges and the user numbers in
// the plans.
const QList<std::pair<QString, QString>> playerNames = {
    {QStringLiteral("Yann"), QStringLiteral("Kouadio")},
    {QStringLiteral("Moussa"), QStringLiteral("Bamba")},
    {QStringLiteral("Franck"), QStringLiteral("Kessié")},
    {QStringLiteral("Adama"), QStringLiteral("Ouattara")},
    {QStringLiteral("Jean-Michel"), QStringLiteral("Aka")},
    {QStringLiteral("Christian"), QStringLiteral("N'Guessan")},
    {QStringLiteral("Souleymane"), QStringLiteral("Traoré")},
    {QStringLiteral("Arnaud"), QStringLiteral("Gbagbo")},
    {QStringLiteral("Didier"), QStringLiteral("Zokora")},
    {QStringLiteral("Mamadou"), QStringLiteral("Sangaré")},
    {QStringLiteral("Kevin"), QStringLiteral("Brou")},
    {QStringLiteral("Lassina"), QStringLiteral("Coulibaly")},
    {QStringLiteral("Hervé"), QStringLiteral("Yapi")},
    {QStringLiteral("Wilfried"), QStringLiteral("Assamoi")},
    {QStringLiteral("Junior"), QStringLiteral("Konan")},
    {QStringLiteral("Ismaël"), QStringLiteral("Cissé")},
    {QStringLiteral("Fatou"), QStringLiteral("Diabaté")},
    {QStringLiteral("Awa"), QStringLiteral("Koffi")},
    {QStringLiteral("Grâce"), QStringLiteral("Ahoua")},
    {QStringLiteral("Nadège"), QStringLiteral("Tanoh")},
    {QStringLiteral("Salimata"), QStringLiteral("Fofana")},
    {QStringLiteral("Prisca"), QStringLiteral("Gnamien")},
    {QStringLiteral("Eric"), QStringLiteral("Boka")},
    {QStringLiteral("Cheick"), QStringLiteral("Doumbia")},
    {QStringLiteral("Rodrigue"), QStringLiteral("Ehui")},
    {QStringLiteral("Thierry"), QStringLiteral("Amani")},
    {QStringLiteral("Sékou"), QStringLiteral("Camara")},
    {QStringLiteral("Boris"), QStringLiteral("Kacou")},
};

const QStringList fieldPosts = {
    QStringLiteral("Gardien de But"),  QStringLiteral("Défenseur Central"), QStringLiteral("Défenseur Latéral Droit"),
    QStringLiteral("Milieu Défensif"), QStringLiteral("Milieu Central"),    QStringLiteral("Milieu Offensif"),
    QStringLiteral("Attaquant"),       QStringLiteral("Avant-Centre"),
};

// The category of a team's k-th player: the team's, except in one team where a player
// has a category of the club's own and another none yet.
QJsonValue playerCategory(int teamIndex, int k, const QString &category)
{
    // Team 6 is RC Yopougon Minimes. Its players are counted from 0, so the first of them still
    // gets the team's own category.
    if (teamIndex == 6 && k == 1)
        return QStringLiteral("U13");
    if (teamIndex == 6 && k == 2)
        return QJsonValue::Null;
    return category;
}

const QStringList feet = {QStringLiteral("Droit"), QStringLiteral("Gauche"), QStringLiteral("Droit")};

// The position of a team, counted through this whole list, is its index everywhere in the builder:
// 0 to 3 for the first entry, 4 to 6 for the next, up to 14. Competition and match plans,
// notifications and playerCategory use those numbers, so a new team belongs at the end. A name
// ending in Féminines makes a team draw on the club's women.
const QList<Club> clubs = {
    {QStringLiteral("ES Plateau"),
     QStringLiteral("Plateau, Abidjan"),
     1,
     QColor(243, 124, 32),
     QColor(20, 120, 60),
     {{QStringLiteral("ES Plateau Seniors"), QStringLiteral("Senior")},
      {QStringLiteral("ES Plateau Juniors"), QStringLiteral("Junior")},
      {QStringLiteral("ES Plateau Cadets"), QStringLiteral("Cadet")},
      {QStringLiteral("ES Plateau Féminines"), QStringLiteral("Senior")}}},
    {QStringLiteral("RC Yopougon"),
     QStringLiteral("Yopougon, Abidjan"),
     2,
     QColor(200, 30, 45),
     QColor(250, 250, 250),
     {{QStringLiteral("RC Yopougon Seniors"), QStringLiteral("Senior")},
      {QStringLiteral("RC Yopougon Juniors"), QStringLiteral("Junior")},
      {QStringLiteral("RC Yopougon Minimes"), QStringLiteral("Minime")}}},
    {QStringLiteral("Olympique Cocody"),
     QStringLiteral("Cocody, Abidjan"),
     3,
     QColor(30, 80, 170),
     QColor(240, 200, 40),
     {{QStringLiteral("Olympique Cocody Seniors"), QStringLiteral("Senior")},
      {QStringLiteral("Olympique Cocody Cadets"), QStringLiteral("Cadet")},
      {QStringLiteral("Olympique Cocody Féminines"), QStringLiteral("Senior")}}},
    {QStringLiteral("AS Marcory"),
     QStringLiteral("Marcory, Abidjan"),
     2,
     QColor(110, 40, 140),
     QColor(250, 250, 250),
     {{QStringLiteral("AS Marcory Seniors"), QStringLiteral("Senior")},
      {QStringLiteral("AS Marcory Juniors"), QStringLiteral("Junior")}}},
    {QStringLiteral("US Treichville"),
     QStringLiteral("Treichville, Abidjan"),
     0,
     QColor(20, 20, 20),
     QColor(250, 200, 0),
     {{QStringLiteral("US Treichville Seniors"), QStringLiteral("Senior")},
      {QStringLiteral("US Treichville Cadets"), QStringLiteral("Cadet")}}},
    // The demo manager's second seniors team, registered nowhere: one the cup in progress takes.
    {QStringLiteral("ES Plateau"),
     QStringLiteral("Plateau, Abidjan"),
     1,
     QColor(243, 124, 32),
     QColor(20, 120, 60),
     {{QStringLiteral("ES Plateau Vétérans"), QStringLiteral("Senior")}}},
};

// Creates the staff first and the players after them, because later steps address users by that
// order. The demo accounts get their passwords last, once their users can be found by email.
void DemoBuilder::buildUsers()
{
    struct Staff
    {
        QString prenoms, nom, email, telephone, profession;
        int statut;
        bool admin;
    };
    // Plans name these four as 0 to 3, with 0 the administrator and 1 the demo manager. accounts()
    // repeats the emails of the first two, so both places must agree.
    const QList<Staff> staff = {
        {QStringLiteral("Aminata"), QStringLiteral("Diallo"), QStringLiteral("admin@kelza.test"),
         QStringLiteral("+2250700000001"), QStringLiteral("Responsable de la plateforme"), 7, true},
        {QStringLiteral("Ibrahim"), QStringLiteral("Koné"), QStringLiteral("gestionnaire@kelza.test"),
         QStringLiteral("+2250700000002"), QStringLiteral("Entraîneur"), 3, false},
        {QStringLiteral("Serge"), QStringLiteral("Yao"), QStringLiteral("serge.yao@kelza.test"),
         QStringLiteral("+2250700000003"), QStringLiteral("Directeur sportif"), 4, false},
        {QStringLiteral("Mariam"), QStringLiteral("Touré"), QStringLiteral("mariam.toure@kelza.test"),
         QStringLiteral("+2250700000004"), QStringLiteral("Éducatrice sportive"), 3, false},
    };
    // Adds the values that all these users share and keeps the record as the store returns it,
    // since that copy carries the id. One stamp serves both times, so creation and last change are
    // equal.
    auto add = [this](Json record) {
        const QString now = stamp();
        record.insert(QStringLiteral("avatar"), QJsonValue::Null);
        record.insert(QStringLiteral("pays"), QStringLiteral("Côte d'Ivoire"));
        record.insert(QStringLiteral("ville"), QStringLiteral("Abidjan"));
        record.insert(QStringLiteral("is_blocked"), false);
        record.insert(QStringLiteral("telephone_verifie"), true);
        record.insert(QStringLiteral("created_at"), now);
        record.insert(QStringLiteral("updated_at"), now);
        m_users.append(m_context.store.insert(users::table, record));
    };
    for (const Staff &s : staff) {
        add({{QStringLiteral("nom"), s.nom},
             {QStringLiteral("prenoms"), s.prenoms},
             {QStringLiteral("email"), s.email},
             {QStringLiteral("telephone"), s.telephone},
             {QStringLiteral("genre"),
              s.prenoms == QLatin1String("Aminata") || s.prenoms == QLatin1String("Mariam")
                  ? QStringLiteral("Féminin")
                  : QStringLiteral("Masculin")},
             {QStringLiteral("profession"), s.profession},
             {QStringLiteral("biographie"),
              QStringLiteral("Au service du football de quartier depuis plus de dix ans.")},
             {QStringLiteral("statut"), s.statut},
             {QStringLiteral("is_admin"), s.admin}});
    }
    for (qsizetype i = 0; i < playerNames.size(); ++i) {
        const auto &[prenoms, nom] = playerNames[i];
        // With the four staff before them these are users 20 to 25, the same range as firstWoman
        // and womenCount in buildClubsAndTeams.
        const bool woman = i >= 16 && i <= 21;
        QString login = (prenoms + QLatin1Char('.') + nom).toLower();
        // The apostrophe goes and the accented letters that occur in playerNames lose their
        // accent; toLower() came first, so accented capitals are covered too. A name with another
        // special letter, such as ç, needs its own replacement, or the letter stays in the email.
        login.replace(QLatin1Char('\''), QString())
            .replace(QStringLiteral("é"), QStringLiteral("e"))
            .replace(QStringLiteral("è"), QStringLiteral("e"))
            .replace(QStringLiteral("ë"), QStringLiteral("e"))
            .replace(QStringLiteral("â"), QStringLiteral("a"))
            .replace(QStringLiteral("ï"), QStringLiteral("i"));
        // The values follow from i. The telephone part 10000000 + 7919 * i keeps eight digits: i =
        // 2 gives +2250510015838. Birth days run from 1 to 28 and so exist in every month: i = 13
        // gives 12 February 1996. The women share the year 2000.
        add({{QStringLiteral("nom"), nom},
             {QStringLiteral("prenoms"), prenoms},
             {QStringLiteral("email"), QString(login + QStringLiteral("@kelza.test"))},
             {QStringLiteral("telephone"),
              QStringLiteral("+22505%1").arg(10000000 + i * 7919, 8, 10, QLatin1Char('0'))},
             {QStringLiteral("genre"), woman ? QStringLiteral("Féminin") : QStringLiteral("Masculin")},
             {QStringLiteral("profession"), QStringLiteral("Footballeur")},
             {QStringLiteral("date_de_naissance"),
              QDate(woman ? 2000 : 1995 + int(i % 12), 1 + int(i % 12), 1 + int(i * 3 % 28)).toString(Qt::ISODate)},
             {QStringLiteral("citation"), QStringLiteral("Le travail paie toujours.")},
             {QStringLiteral("statut"), 1},
             {QStringLiteral("is_admin"), false}});
    }
    for (const Account &account : accounts()) {
        // The result is used without a check, so each email in accounts() must belong to a user
        // added above. The password goes to the store; the copies in m_users were taken before and
        // do not follow.
        const auto found = users::findByEmail(m_context.store, account.email);
        AuthApi::setPassword(m_context.store, recordId(*found), account.password);
    }
}

// Goes over the clubs twice: first to find the distinct names and which of them have a women's
// team, so that the pools can be cut, then to create the teams, badges and posts. The 17 men make
// pools of 3, 3, 4, 3 and 4 for the five names, and the 6 women pools of 3 for two names.
void DemoBuilder::buildClubsAndTeams()
{
    // Each club plays its own players, so that no one plays on both sides of a match: the men
    // and the women of the demo are dealt out to the clubs in blocks, in the clubs' order. The
    // last names of the list are the match officials, who play for no team.
    const int firstPlayer = 4;
    // The men are thus users 4 to 19 and 26, the women 20 to 25 and the officials 27 to 31.
    const int firstWoman = firstPlayer + 16;
    const int womenCount = 6;
    const int officialsCount = 5;
    QStringList clubNames;
    QHash<QString, bool> hasWomen;
    for (const Club &club : clubs) {
        // ES Plateau stands twice in the list. As one name it gets one pool, and teamsSoFar also
        // counts by name, so its second entry goes on where the first stopped.
        if (!clubNames.contains(club.name))
            clubNames.append(club.name);
        // Once true, this stays true for the name: ES Plateau's last entry has no women's team and
        // must not reset it.
        for (const auto &team : club.teams)
            hasWomen[club.name] = hasWomen.value(club.name) || team.first.endsWith(QStringLiteral("Féminines"));
    }
    QList<int> men;
    for (int index = firstPlayer; index < int(m_users.size()) - officialsCount; ++index) {
        if (index < firstWoman || index >= firstWoman + womenCount)
            men.append(index);
    }
    QList<int> women;
    for (int index = firstWoman; index < firstWoman + womenCount; ++index)
        women.append(index);
    // Built from clubNames and not from the hash, whose order is not fixed, because the blocks of
    // women depend on the order of this list.
    QStringList womenClubs;
    for (const QString &name : std::as_const(clubNames)) {
        if (hasWomen.value(name))
            womenClubs.append(name);
    }
    // Cuts the people into consecutive blocks whose sizes differ by at most one. Each block starts
    // where the one before ended, so nobody is left out or dealt twice.
    auto deal = [](const QList<int> &people, const QStringList &names) {
        QHash<QString, QList<int>> pools;
        for (qsizetype c = 0; c < names.size(); ++c) {
            // Multiplying before dividing spreads the remainder: for 17 men and five names the
            // cuts fall at 0, 3, 6, 10, 13 and 17.
            const qsizetype from = people.size() * c / names.size();
            const qsizetype to = people.size() * (c + 1) / names.size();
            pools.insert(names.at(c), people.mid(from, to - from));
        }
        return pools;
    };
    const QHash<QString, QList<int>> menOf = deal(men, clubNames);
    const QHash<QString, QList<int>> womenOf = deal(women, womenClubs);
    QHash<QString, int> teamsSoFar;
    for (const Club &club : clubs) {
        for (const auto &[name, category] : club.teams) {
            const int teamIndex = int(m_teams.size());
            const QString now = stamp();
            const Json owner = user(club.ownerIndex);
            Json ownerRef = users::personRef(owner);
            ownerRef.insert(QStringLiteral("email"), owner.value(QStringLiteral("email")));
            Json team{{QStringLiteral("id_utilisateur"), recordId(owner)},
                      {QStringLiteral("nom"), name},
                      {QStringLiteral("lieu"), club.place},
                      {QStringLiteral("statut"), 1},
                      {QStringLiteral("owner"), ownerRef},
                      {QStringLiteral("created_at"), now},
                      {QStringLiteral("updated_at"), now}};
            team = m_context.store.insert(QStringLiteral("teams"), team);
            // Every fourth team has no logo yet.
            const QString logo = teamIndex % 4 == 3
                ? QString()
                : demo_media::writeBadge(m_mediaRoot, QStringLiteral("teams/logo_%1.png").arg(recordId(team)),
                                         teamIndex % 2 == 0 ? club.primary : club.secondary,
                                         teamIndex % 2 == 0 ? club.secondary : club.primary);
            // The badge's file name needs the id, so the logo comes after the insert. It reaches
            // the builder's copy here but not the store, where finishTeams writes it. Teams 3, 7
            // and 11 are those without one.
            team.insert(QStringLiteral("logo"), orNull(logo));
            m_teams.append(team);
            m_teamPlaces.append(club.place);
            m_teamOwners.append(club.ownerIndex);

            // The owner leads the team; a few players hold posts in it.
            m_context.store.insert(QStringLiteral("positions"),
                                   {{QStringLiteral("id_utilisateur"), recordId(owner)},
                                    {QStringLiteral("id_equipe"), recordId(team)},
                                    {QStringLiteral("poste"), QStringLiteral("Entraîneur Principal")},
                                    {QStringLiteral("categorie"), category},
                                    {QStringLiteral("type"), QStringLiteral("Personnel Technique")},
                                    {QStringLiteral("statut"), 1},
                                    {QStringLiteral("created_at"), now}});
            // Up to four of the club's players, each team of the club from the next one on.
            const QList<int> pool =
                name.endsWith(QStringLiteral("Féminines")) ? womenOf.value(club.name) : menOf.value(club.name);
            // Shifts the start by one player for each earlier team of the club, men's and women's
            // teams counted together. ES Plateau's first three teams begin with users 4, 5 and 6;
            // its women's team is the fourth and, by 3 % 3 = 0, begins with the first of its own
            // pool.
            const int offset = teamsSoFar[club.name]++;
            // Capped by the pool, so that nobody holds two player posts in one team: a club with
            // three men fields three. With an empty pool the loop does not run, which also keeps
            // the modulo from dividing by zero.
            const int count = int(std::min<qsizetype>(4, pool.size()));
            for (int k = 0; k < count; ++k) {
                const int playerIndex = pool.at((offset + k) % pool.size());
                m_teamPlayers[teamIndex].append(playerIndex);
                // The figures follow from the player's index and need no draw: shirt 1 to 23,
                // height 1.62 to 1.91, weight 58 to 82. User 4 as first player gets shirt 1 + 28 %
                // 23 = 6, height 1.62 + 0.22 = 1.84 and weight 58 + 28 % 25 = 61. Height and
                // weight are the same in all of a player's teams, while shirt and foot change with
                // k.
                m_context.store.insert(
                    QStringLiteral("positions"),
                    {{QStringLiteral("id_utilisateur"), userId(playerIndex)},
                     {QStringLiteral("id_equipe"), recordId(team)},
                     {QStringLiteral("poste"), fieldPosts[(teamIndex + k * 2) % fieldPosts.size()]},
                     {QStringLiteral("categorie"), playerCategory(teamIndex, k, category)},
                     {QStringLiteral("type"), QStringLiteral("Joueurs")},
                     {QStringLiteral("pied_fort"), feet[(playerIndex + k) % feet.size()]},
                     {QStringLiteral("numero_de_maillot"), QString::number(1 + (playerIndex * 7 + k) % 23)},
                     {QStringLiteral("taille"), 1.62 + ((playerIndex * 13) % 30) / 100.0},
                     {QStringLiteral("poids"), 58 + (playerIndex * 7) % 25},
                     {QStringLiteral("nationalite"), QStringLiteral("Ivoirienne")},
                     {QStringLiteral("statut"), 1},
                     {QStringLiteral("created_at"), now}});
            }
        }
    }
}

// Stores each field first without its photo, to get an id for the file name, and then completed.
// Unlike teams and competitions, fields reach their final form in the store within this step.
void DemoBuilder::buildFields()
{
    // Every state of the fields screens: with and without photo, position or place; the
    // first is the default field.
    struct Plan
    {
        QString name, place;
        std::optional<double> latitude, longitude;
        int owner;
        bool photo = true;
    };
    // Competitions and matches name fields by position here, and a notification speaks of number
    // 4, the Parc des Sports de Treichville.
    const QList<Plan> plans = {
        {QStringLiteral("Stade Municipal du Plateau"), QStringLiteral("Boulevard de la République, Plateau"), 5.3236,
         -4.0200, 1},
        {QStringLiteral("Terrain Synthétique de Yopougon Selmer"), QStringLiteral("Selmer, Yopougon"), 5.3451, -4.0892,
         2},
        {QStringLiteral("Complexe Sportif de Cocody Angré"), QStringLiteral("Angré 8e tranche, Cocody"), 5.3969,
         -3.9893, 3},
        {QStringLiteral("Stade Anoumabo de Marcory"), QStringLiteral("Anoumabo, Marcory"), 5.2990, -3.9830, 2},
        {QStringLiteral("Parc des Sports de Treichville"), QStringLiteral("Avenue 21, Treichville"), 5.2932, -4.0090,
         0},
        {QStringLiteral("Terrain de Quartier d'Abobo Baoulé"), QStringLiteral("Abobo Baoulé, Abobo"), std::nullopt,
         std::nullopt, 3, false},
        {QStringLiteral("Stade Annexe de Koumassi"), QString(), 5.2905, -3.9512, 0, false},
    };
    for (const Plan &plan : plans) {
        const Json owner = user(plan.owner);
        Json field{{QStringLiteral("id_utilisateur"), recordId(owner)},
                   {QStringLiteral("nom_terrain"), plan.name},
                   {QStringLiteral("lieu"), orNull(plan.place)},
                   {QStringLiteral("latitude"), plan.latitude ? QJsonValue(*plan.latitude) : QJsonValue()},
                   {QStringLiteral("longitude"), plan.longitude ? QJsonValue(*plan.longitude) : QJsonValue()},
                   {QStringLiteral("statut"), 1},
                   {QStringLiteral("owner"),
                    Json{{QStringLiteral("id"), recordId(owner)},
                         {QStringLiteral("nom"), owner.value(QStringLiteral("nom"))},
                         {QStringLiteral("prenoms"), owner.value(QStringLiteral("prenoms"))}}},
                   {QStringLiteral("created_at"), stamp()}};
        // m_fields is empty for the first plan alone, so one field carries the key and the others
        // do not have it at all.
        if (m_fields.isEmpty())
            field.insert(FieldsApi::defaultKey, true);
        field = m_context.store.insert(QStringLiteral("fields"), field);
        const QString photo = plan.photo
            ? demo_media::writePitch(m_mediaRoot, QStringLiteral("fields/terrain_%1.png").arg(recordId(field)))
            : QString();
        field.insert(QStringLiteral("photo"), orNull(photo));
        field.insert(QStringLiteral("updated_at"), field.value(QStringLiteral("created_at")));
        m_context.store.replace(QStringLiteral("fields"), field);
        m_fields.append(field);
    }
}

// Competitions hold copies of their teams and fields, so both lists must be complete, logos and
// photos included. What is stored here still lacks the poster and the match counts, which the end
// of buildMatches writes back.
void DemoBuilder::buildCompetitions()
{
    struct Plan
    {
        QString name, description, category, genre;
        int dayOffset, statut, selection, owner;
        QList<int> teams, fields;
        QColor from, to;
    };
    // One competition in progress, one to come, one finished and another to come, with status 1,
    // 0, 3 and 0. The team numbers are picked by hand to suit the category: 2, 8 and 13 are the
    // three Cadet teams. Match plans use the position here, and their teams and fields are among
    // those listed for the competition, which new rows should respect.
    const QList<Plan> plans = {
        {QStringLiteral("Coupe du District d'Abidjan"),
         QStringLiteral("La coupe des clubs seniors des communes d'Abidjan, en matchs aller simples."),
         QStringLiteral("Senior"),
         QStringLiteral("Masculin"),
         -15,
         1,
         1,
         0,
         {0, 4, 7, 10, 12},
         {0, 4},
         QColor(243, 124, 32),
         QColor(120, 30, 20)},
        {QStringLiteral("Championnat Régional Cadets"),
         QStringLiteral("Le championnat des moins de 17 ans du district, phase de poules."),
         QStringLiteral("Cadet"),
         QStringLiteral("Masculin"),
         10,
         0,
         0,
         3,
         {2, 8, 13},
         {2},
         QColor(30, 80, 170),
         QColor(20, 160, 180)},
        {QStringLiteral("Tournoi de la Paix"),
         QStringLiteral("Tournoi juniors de fin de saison, joué au profit des écoles de football."),
         QStringLiteral("Junior"),
         QStringLiteral("Masculin"),
         -26,
         3,
         0,
         2,
         {1, 5, 11},
         {1, 3},
         QColor(20, 120, 60),
         QColor(200, 200, 40)},
        {QStringLiteral("Coupe Féminine de l'Amitié"),
         QStringLiteral("Rencontres amicales entre les sections féminines des clubs."),
         QStringLiteral("Senior"),
         QStringLiteral("Féminin"),
         20,
         0,
         0,
         1,
         {3, 9},
         {0},
         QColor(200, 40, 120),
         QColor(250, 160, 60)},
    };
    for (const Plan &plan : plans) {
        const Json owner = user(plan.owner);
        QJsonArray teams;
        for (const int t : plan.teams)
            teams.append(teamRef(t));
        QJsonArray fields;
        for (const int f : plan.fields)
            fields.append(fieldRef(f));
        Json competition{{QStringLiteral("id_utilisateur"), recordId(owner)},
                         {QStringLiteral("nom"), plan.name},
                         {QStringLiteral("description"), plan.description},
                         {QStringLiteral("categorie"), plan.category},
                         {QStringLiteral("genre"), plan.genre},
                         {QStringLiteral("date_debut"), day(plan.dayOffset)},
                         {QStringLiteral("heure_debut"), QStringLiteral("15:00")},
                         {QStringLiteral("statut"), plan.statut},
                         {QStringLiteral("selection"), plan.selection},
                         {QStringLiteral("saison"), season},
                         {QStringLiteral("owner"), users::personRef(owner)},
                         {QStringLiteral("teams"), teams},
                         {QStringLiteral("fields"), fields},
                         {QStringLiteral("created_at"), stamp()}};
        competition = m_context.store.insert(QStringLiteral("competitions"), competition);
        competition.insert(QStringLiteral("photo"),
                           orNull(demo_media::writeBanner(
                               m_mediaRoot, QStringLiteral("competitions/affiche_%1.png").arg(recordId(competition)),
                               plan.from, plan.to)));
        m_competitions.append(competition);
        m_competitionTeams.append(plan.teams);
    }
}

// Stores a match from each plan to learn its id, adds events and scores to those played and stores
// it again; the competitions' counts are taken from the result. The draws come in a fixed order,
// event by event and then score row by score row. Moving one would change what is drawn later, the
// skills included.
void DemoBuilder::buildMatches()
{
    // Each row gives home, away, competition, day, hour, status, both goals and field. Row 2,
    // counted from 0, is US Treichville against ES Plateau, 1 - 3, and row 5 is ES Plateau against
    // Olympique Cocody in three days. Two notifications quote these rows in words, so the texts
    // must follow a change here.
    const QList<MatchPlan> plans = {
        {0, 4, 0, -14, QStringLiteral("16:00"), 3, 2, 1, 0},  {7, 10, 0, -13, QStringLiteral("16:00"), 3, 0, 0, 4},
        {12, 0, 0, -7, QStringLiteral("15:30"), 3, 1, 3, 4},  {4, 7, 0, -6, QStringLiteral("16:00"), 3, 2, 2, 0},
        {10, 12, 0, 0, QStringLiteral("15:00"), 1, 1, 0, 4},  {0, 7, 0, 3, QStringLiteral("16:00"), 0, 0, 0, 0},
        {4, 10, 0, 4, QStringLiteral("17:00"), 0, 0, 0, 4},   {12, 4, 0, 10, QStringLiteral("16:00"), 2, 0, 0, 0},
        {1, 5, 2, -25, QStringLiteral("10:00"), 3, 3, 1, 1},  {5, 11, 2, -22, QStringLiteral("10:00"), 3, 1, 1, 3},
        {11, 1, 2, -18, QStringLiteral("10:00"), 3, 0, 2, 3}, {2, 8, 1, 12, QStringLiteral("09:30"), 0, 0, 0, 2},
        {8, 13, 1, 19, QStringLiteral("09:30"), 0, 0, 0, 2},  {3, 9, -1, 5, QStringLiteral("17:30"), 0, 0, 0, 0},
        {6, 2, -1, -3, QStringLiteral("09:00"), 3, 2, 4, 1},
    };
    for (const MatchPlan &plan : plans) {
        const Json home = m_teams.at(plan.home);
        const Json away = m_teams.at(plan.away);
        auto matchTeam = [this](int t) {
            const Json &team = m_teams.at(t);
            return Json{{QStringLiteral("id"), team.value(QStringLiteral("id"))},
                        {QStringLiteral("nom"), team.value(QStringLiteral("nom"))},
                        {QStringLiteral("logo"), team.value(QStringLiteral("logo"))},
                        {QStringLiteral("lieu"), m_teamPlaces.at(t)}};
        };
        const bool friendly = plan.competition < 0;
        const Json competition = friendly ? Json{} : m_competitions.at(plan.competition);
        const Json field = m_fields.at(plan.field);
        // Matches of a competition belong to the administrator, a friendly to the owner of the
        // home team.
        const int ownerIndex = friendly ? m_teamOwners.at(plan.home) : 0;
        // The teams, the competition and the field are copied in beside their plain ids. Note that
        // lieu holds the field's id here, while in teams and fields the same key holds the name of
        // a place.
        Json match{{QStringLiteral("id_utilisateur"), userId(ownerIndex)},
                   {QStringLiteral("id_competition"),
                    friendly ? QJsonValue(QJsonValue::Null) : competition.value(QStringLiteral("id"))},
                   {QStringLiteral("id_equipe_domicile"), home.value(QStringLiteral("id"))},
                   {QStringLiteral("id_equipe_exterieur"), away.value(QStringLiteral("id"))},
                   {QStringLiteral("statut"), plan.statut},
                   {QStringLiteral("date_debut"), day(plan.dayOffset)},
                   {QStringLiteral("heure_debut"), plan.hour},
                   {QStringLiteral("id_annonciateur_public"), userId(m_teamOwners.at(plan.home))},
                   {QStringLiteral("genre"),
                    home.value(QStringLiteral("nom")).toString().endsWith(QStringLiteral("Féminines"))
                        ? QStringLiteral("Féminin")
                        : QStringLiteral("Masculin")},
                   {QStringLiteral("categorie"),
                    friendly ? QStringLiteral("Cadet") : competition.value(QStringLiteral("categorie")).toString()},
                   {QStringLiteral("lieu"), field.value(QStringLiteral("id"))},
                   {QStringLiteral("saison"), season},
                   {QStringLiteral("id_arbitre_principal"), userId(2)},
                   {QStringLiteral("id_arbitre_de_touche_1"), QJsonValue::Null},
                   {QStringLiteral("id_arbitre_de_touche_2"), QJsonValue::Null},
                   {QStringLiteral("id_commentateur_1"), QJsonValue::Null},
                   {QStringLiteral("id_commentateur_2"), QJsonValue::Null},
                   {QStringLiteral("id_chronometreur"), QJsonValue::Null},
                   {QStringLiteral("home_team"), matchTeam(plan.home)},
                   {QStringLiteral("away_team"), matchTeam(plan.away)},
                   {QStringLiteral("competition"),
                    friendly ? QJsonValue(QJsonValue::Null)
                             : QJsonValue(Json{{QStringLiteral("id"), competition.value(QStringLiteral("id"))},
                                               {QStringLiteral("nom"), competition.value(QStringLiteral("nom"))}})},
                   {QStringLiteral("field"), fieldRef(plan.field)}};
        match = m_context.store.insert(QStringLiteral("matches"), match);
        const qint64 matchId = recordId(match);

        QJsonArray events;
        QJsonArray scores;
        // Status 1 counts as played as well: such a match has events and a score so far, but no
        // end event and no result.
        const bool played = plan.statut == 1 || plan.statut == 3;
        if (played) {
            // Event ids run on from a hundred times the match id, so match 3 starts at 301. They
            // stay distinct between matches as long as none has more than a hundred events.
            qint64 eventId = matchId * 100;
            // The seconds are drawn for every event, so that the rest of the demo data stays as it
            // was; the events of the match itself fall on the whole minute.
            auto event = [&](qint64 teamId, int playerIndex, const QString &kind, int minute) {
                // An index of -1 stands for the match itself, which gets user id 0 and a null
                // player.
                const Json player = playerIndex >= 0 ? user(playerIndex) : Json{};
                const int second = int(m_random.bounded(60));
                const QString temps = QStringLiteral("%1:%2")
                                          .arg(minute, 2, 10, QLatin1Char('0'))
                                          .arg(playerIndex >= 0 ? second : 0, 2, 10, QLatin1Char('0'));
                events.append(
                    Json{{QStringLiteral("id"), ++eventId},
                         {QStringLiteral("id_match"), matchId},
                         {QStringLiteral("id_equipe"), teamId},
                         {QStringLiteral("id_utilisateur"), playerIndex >= 0 ? recordId(player) : 0},
                         {QStringLiteral("jeu"), kind},
                         {QStringLiteral("temps"), temps},
                         {QStringLiteral("statut"), 1},
                         {QStringLiteral("player"),
                          playerIndex >= 0 ? QJsonValue(users::personRef(player)) : QJsonValue(QJsonValue::Null)}});
            };
            event(0, -1, QStringLiteral("Début de match"), 0);
            // Each goal takes three draws in this order: minute, scorer, second. Minutes run from
            // 5 to 89, so goals fall between the start at 00:00 and the end at 90:00. The squad
            // must not be empty when goals are due, and one player may score several.
            auto goals = [&](int team, int count) {
                const QList<int> players = playersOf(team);
                for (int g = 0; g < count; ++g) {
                    // One draw a statement: the demo data must not depend on the compiler's order
                    // of evaluating arguments.
                    const int minute = 5 + int(m_random.bounded(85));
                    const int scorer = players.value(int(m_random.bounded(int(players.size()))));
                    event(recordId(m_teams.at(team)), scorer, QStringLiteral("Buts Marqués"), minute);
                }
            };
            // The home goals are appended before the away goals whatever their minutes; fill()
            // sorts by the clock at the end.
            goals(plan.home, plan.homeGoals);
            goals(plan.away, plan.awayGoals);
            const QList<int> awayPlayers = playersOf(plan.away);
            // This is the one yellow card that the away side's score row counts, so the two must
            // change together.
            event(recordId(away), awayPlayers.value(0), QStringLiteral("Cartons Jaunes"), 38);
            // Events of a few more kinds, with fixed minutes (no random draw, so the rest of
            // the demo data stays as it was).
            const QList<int> homePlayers = playersOf(plan.home);
            // Unlike event, this takes a finished time text and leaves the generator alone. It
            // needs a real player, as it has no case for -1.
            auto fixedEvent = [&](qint64 teamId, int playerIndex, const QString &kind, const QString &temps) {
                const Json player = user(playerIndex);
                events.append(Json{{QStringLiteral("id"), ++eventId},
                                   {QStringLiteral("id_match"), matchId},
                                   {QStringLiteral("id_equipe"), teamId},
                                   {QStringLiteral("id_utilisateur"), recordId(player)},
                                   {QStringLiteral("jeu"), kind},
                                   {QStringLiteral("temps"), temps},
                                   {QStringLiteral("statut"), 1},
                                   {QStringLiteral("player"), users::personRef(player)}});
            };
            auto minute = [](int minutes) { return QStringLiteral("%1:00").arg(minutes, 2, 10, QLatin1Char('0')); };
            if (!homePlayers.isEmpty()) {
                fixedEvent(recordId(home), homePlayers.value(0), QStringLiteral("Tirs Cadrés"), minute(12));
                fixedEvent(recordId(home), homePlayers.value(0), QStringLiteral("Passes Réussies"), minute(27));
                fixedEvent(recordId(home), homePlayers.value(homePlayers.size() > 1 ? 1 : 0),
                           QStringLiteral("Tirs non Cadrés"), minute(51));
                // The first home goal comes with an assist, at its time, by another player of the
                // side, so the members' counters show passes too.
                if (const auto goal = firstGoalOf(events, recordId(home))) {
                    // The event holds a user id and not an index, so the players are compared by
                    // id. The passer is the first home player who is not the scorer: the second of
                    // the list when the first one scored, otherwise the first. A squad of one
                    // gives no assist.
                    const qint64 scorer = intOf(*goal, QStringLiteral("id_utilisateur"));
                    const auto passer = std::find_if(homePlayers.cbegin(), homePlayers.cend(),
                                                     [&](int index) { return userId(index) != scorer; });
                    if (passer != homePlayers.cend())
                        fixedEvent(recordId(home), *passer, QStringLiteral("Passes Décisives"),
                                   goal->value(QStringLiteral("temps")).toString());
                }
            }
            if (!awayPlayers.isEmpty())
                fixedEvent(recordId(away), awayPlayers.value(0), QStringLiteral("Fautes Comises"), minute(64));
            if (plan.statut == 3)
                event(0, -1, QStringLiteral("Fin de match"), 90);

            // Builds one side's row from its own point of view, so the two numbers swap for the
            // other side. In US Treichville 1 - 3 ES Plateau the home row is a Défaite with 1 and
            // 3, the away row a Victoire with 3 and 1.
            auto score = [&](int team, int scored, int conceded, qint64 rowId) {
                const QString result = scored > conceded ? QStringLiteral("Victoire")
                    : scored < conceded                  ? QStringLiteral("Défaite")
                                                         : QStringLiteral("Match nul");
                // Shots on target are the goals plus up to five more, so they cannot fall below
                // the goals. The four draws sit in a braced list, which C++ evaluates from left to
                // right, so their order is fixed. The result stays null until the match is
                // finished.
                return Json{
                    {QStringLiteral("id"), rowId},
                    {QStringLiteral("id_equipe"), m_teams.at(team).value(QStringLiteral("id"))},
                    {QStringLiteral("buts"), scored},
                    {QStringLiteral("buts_encaisses"), conceded},
                    {QStringLiteral("tires_cadres"), scored + int(m_random.bounded(6))},
                    {QStringLiteral("tires_non_cadres"), int(m_random.bounded(8))},
                    {QStringLiteral("tires_au_buts"), 0},
                    {QStringLiteral("coups_francs"), int(m_random.bounded(10))},
                    {QStringLiteral("corners"), int(m_random.bounded(9))},
                    {QStringLiteral("cartons_jaunes"), team == plan.away ? 1 : 0},
                    {QStringLiteral("cartons_rouges"), 0},
                    {QStringLiteral("resultat"), plan.statut == 3 ? QJsonValue(result) : QJsonValue(QJsonValue::Null)}};
            };
            // Two separate statements, so the home row takes its draws first. Row ids are ten
            // times the match id plus 1 or 2.
            scores.append(score(plan.home, plan.homeGoals, plan.awayGoals, matchId * 10 + 1));
            scores.append(score(plan.away, plan.awayGoals, plan.homeGoals, matchId * 10 + 2));
        }
        match.insert(QStringLiteral("game_events"), events);
        match.insert(QStringLiteral("scores"), scores);
        match.insert(QStringLiteral("updated_at"), stamp());
        m_context.store.replace(QStringLiteral("matches"), match);
        m_matches.append(match);
    }

    // Counts on the competitions of the list.
    for (qsizetype c = 0; c < m_competitions.size(); ++c) {
        // Changed in place and then written back, which is also how the poster first reaches the
        // store.
        Json &competition = m_competitions[c];
        int total = 0;
        int finished = 0;
        // The cup in progress comes to 8 matches with 4 finished. The women's cup has no match and
        // gets 0 and 0, so both keys are present there too.
        for (const Json &match : m_matches) {
            if (match.value(QStringLiteral("id_competition")).toInteger() != recordId(competition))
                continue;
            ++total;
            finished += match.value(QStringLiteral("statut")).toInt() == 3 ? 1 : 0;
        }
        competition.insert(QStringLiteral("matches_count"), total);
        competition.insert(QStringLiteral("finished_matches_count"), finished);
        competition.insert(QStringLiteral("updated_at"), stamp());
        m_context.store.replace(QStringLiteral("competitions"), competition);
    }
}

// Works out what a team record repeats from elsewhere: results, points and competitions. It needs
// the score rows of buildMatches and the posters of buildCompetitions, and it is the step that
// stores the logos. ES Plateau Seniors won 2 - 1 and 3 - 1, which makes 2 matches, 2 wins, 5 goals
// to 2 and 6 points.
void DemoBuilder::finishTeams()
{
    for (qsizetype t = 0; t < m_teams.size(); ++t) {
        Json &team = m_teams[t];
        const qint64 id = recordId(team);
        int played = 0, wins = 0, draws = 0, defeats = 0, scored = 0, conceded = 0;
        for (const Json &match : m_matches) {
            // A match in progress has score rows too; skipping it keeps a lead from counting as a
            // win.
            if (match.value(QStringLiteral("statut")).toInt() != 3)
                continue;
            for (const QJsonValue &row : match.value(QStringLiteral("scores")).toArray()) {
                const Json score = row.toObject();
                if (score.value(QStringLiteral("id_equipe")).toInteger() != id)
                    continue;
                const int goalsFor = score.value(QStringLiteral("buts")).toInt();
                const int goalsAgainst = score.value(QStringLiteral("buts_encaisses")).toInt();
                ++played;
                scored += goalsFor;
                conceded += goalsAgainst;
                wins += goalsFor > goalsAgainst ? 1 : 0;
                draws += goalsFor == goalsAgainst ? 1 : 0;
                defeats += goalsFor < goalsAgainst ? 1 : 0;
            }
        }
        // The players plus the owner, who holds the coach's post. Team 0 stands at 3 + 1 = 4 here
        // and grows in buildLargeSquad.
        const int members = int(m_teamPlayers.value(int(t)).size()) + 1;
        QJsonArray competitions;
        for (qsizetype c = 0; c < m_competitions.size(); ++c) {
            // This goes by registration and not by matches, so teams of a competition without any
            // match list it too.
            if (!m_competitionTeams.at(c).contains(int(t)))
                continue;
            const Json &competition = m_competitions.at(c);
            competitions.append(Json{{QStringLiteral("id"), competition.value(QStringLiteral("id"))},
                                     {QStringLiteral("nom"), competition.value(QStringLiteral("nom"))},
                                     {QStringLiteral("photo"), competition.value(QStringLiteral("photo"))},
                                     {QStringLiteral("saison"), competition.value(QStringLiteral("saison"))},
                                     {QStringLiteral("categorie"), competition.value(QStringLiteral("categorie"))},
                                     {QStringLiteral("statut"), competition.value(QStringLiteral("statut"))}});
        }
        team.insert(QStringLiteral("members_count"), members);
        Json statistics{{QStringLiteral("total_matches"), played},
                        {QStringLiteral("wins"), wins},
                        {QStringLiteral("draws"), draws},
                        {QStringLiteral("defeats"), defeats},
                        {QStringLiteral("goals_scored"), scored},
                        {QStringLiteral("goals_conceded"), conceded},
                        {QStringLiteral("points"), wins * 3 + draws},
                        {QStringLiteral("members_count"), members}};
        // Some records are incomplete, as older servers wrote them: values missing, or
        // the goals under their other names.
        if (t % 5 == 2) {
            // Teams 2, 7 and 12: the keys are absent rather than zero, and readers must tell the
            // two apart.
            statistics.remove(QStringLiteral("goals_conceded"));
            statistics.remove(QStringLiteral("points"));
        } else if (t % 5 == 4) {
            // Teams 4, 9 and 14. The member count goes from the statistics but remains on the team
            // record itself.
            statistics.remove(QStringLiteral("goals_scored"));
            statistics.remove(QStringLiteral("goals_conceded"));
            statistics.remove(QStringLiteral("members_count"));
            statistics.insert(QStringLiteral("goals_for"), scored);
            statistics.insert(QStringLiteral("goals_against"), conceded);
        }
        team.insert(QStringLiteral("statistics"), statistics);
        team.insert(QStringLiteral("competitions"), competitions);
        team.insert(QStringLiteral("updated_at"), stamp());
        m_context.store.replace(QStringLiteral("teams"), team);
    }
}

void DemoBuilder::buildActivities()
{
    // This is the Club type of demo_activities, not the one above. Its owners and players run
    // parallel to its teams, so an empty player list is appended as well.
    demo_activities::Club club;
    club.teams = m_teams;
    club.fields = m_fields;
    club.today = m_now.date();
    for (qsizetype t = 0; t < m_teams.size(); ++t) {
        club.owners.append(user(m_teamOwners.at(t)));
        QList<QJsonObject> players;
        for (const int playerIndex : playersOf(int(t)))
            players.append(user(playerIndex));
        club.players.append(players);
    }
    // Passing stamp() on lets the activities take their times from the builder's clock, so they
    // fall between the records made before and after them. The lambda holds this and must not be
    // kept beyond the builder's life.
    demo_activities::addPlannedActivities(m_context, club, [this] { return stamp(); });
}

void DemoBuilder::buildNews()
{
    const QString banner = QStringLiteral("news/coupe_district.png");
    demo_media::writeBanner(m_mediaRoot, banner, QColor(243, 124, 32), QColor(20, 120, 60));
    demo_news::addNews(m_context, m_users, banner, [this] { return stamp(); });
}

// Stores each conversation and then stores it again with its last message, because the message
// holds the conversation's id. The message is embedded in the conversation; this step gives it no
// record of its own.
void DemoBuilder::buildConversations()
{
    struct Plan
    {
        QString subject, description, type;
        int owner;
        QList<int> members; // user indexes; the owner is an administrator of the group
        int lastAuthor;
        QString lastMessage;
    };
    const QList<Plan> plans = {
        {QStringLiteral("Staff ES Plateau"),
         QStringLiteral("Organisation des entraînements et des déplacements."),
         QStringLiteral("prive"),
         1,
         {1, 0, 4, 5, 6},
         4,
         QStringLiteral("Coach, le bus part à 13h samedi ?")},
        {QStringLiteral("Arbitres et officiels d'Abidjan"),
         QStringLiteral("Désignations et comptes rendus de matchs."),
         QStringLiteral("public"),
         0,
         {0, 1, 2},
         2,
         QStringLiteral("Les désignations de la 5e journée sont en ligne.")},
        {QStringLiteral("Parents des Cadets"),
         QStringLiteral("Informations pour les familles des joueurs cadets."),
         QStringLiteral("prive"),
         3,
         {3, 1, 8, 9},
         3,
         QStringLiteral("Pensez aux certificats médicaux avant vendredi.")},
    };
    for (const Plan &plan : plans) {
        QJsonArray members;
        for (const int m : plan.members) {
            Json member = users::personRef(user(m));
            // The owner gets 2 and the rest 1. The owner must therefore stand in the plan's member
            // list too, or nobody in the group would have 2.
            member.insert(QStringLiteral("pivot"), Json{{QStringLiteral("statut"), m == plan.owner ? 2 : 1}});
            members.append(member);
        }
        const QString created = stamp();
        Json conversation{{QStringLiteral("id_utilisateur"), userId(plan.owner)},
                          {QStringLiteral("sujet"), plan.subject},
                          {QStringLiteral("description"), plan.description},
                          {QStringLiteral("photo"), QJsonValue::Null},
                          {QStringLiteral("type"), plan.type},
                          {QStringLiteral("statut"), 1},
                          {QStringLiteral("created_at"), created},
                          {QStringLiteral("owner"), users::personRef(user(plan.owner))},
                          {QStringLiteral("unread_count"), 1},
                          {QStringLiteral("users"), members}};
        conversation = m_context.store.insert(QStringLiteral("conversations"), conversation);
        // Taken after the creation time, so the message is the later of the two. It also becomes
        // the conversation's change time.
        const QString sent = stamp();
        conversation.insert(QStringLiteral("last_message"),
                            Json{{QStringLiteral("id"), recordId(conversation) * 100 + 1},
                                 {QStringLiteral("id_utilisateur"), userId(plan.lastAuthor)},
                                 {QStringLiteral("id_conversation"), recordId(conversation)},
                                 {QStringLiteral("message"), plan.lastMessage},
                                 {QStringLiteral("fichier"), QJsonValue::Null},
                                 {QStringLiteral("statut"), 0},
                                 {QStringLiteral("created_at"), sent},
                                 {QStringLiteral("author"), users::personRef(user(plan.lastAuthor))}});
        conversation.insert(QStringLiteral("updated_at"), sent);
        m_context.store.replace(QStringLiteral("conversations"), conversation);
    }
}

// Stores two proposals and then the notifications, whose links carry the ids that matches, teams,
// fields and competitions have got by now. The links to news and activities have fixed numbers
// instead, so they rest on the order in which those steps store their records.
void DemoBuilder::buildNotifications()
{
    auto storedProposal = [this](qint64 from, qint64 to, int statut) {
        return m_context.store.insert(QStringLiteral("propositions"),
                                      {{QStringLiteral("id_proposeur"), from},
                                       {QStringLiteral("id_proposee"), to},
                                       {QStringLiteral("statut"), statut}});
    };
    const Json pending = storedProposal(userId(2), userId(1), 0);
    // Between users 3 and 2, while its notification goes to user 0: a recipient who is neither
    // party.
    const Json betweenOthers = storedProposal(userId(3), userId(2), 1);

    // The plans fill this by position, so the order of the members counts. Those after read have
    // defaults, but a plan that sets a later one must write out those between, as the club's
    // message does to reach photo.
    struct Plan
    {
        int recipient;
        QString title, content, link, tables, category;
        bool read;
        std::optional<Json> proposition = std::nullopt;
        QString publicationTitle = {};
        QString publicationContent = {};
        QString photo = {};
    };
    const QString nextMatch = QStringLiteral("/matchs/%1").arg(recordId(m_matches.at(5)));
    const QString clubBadge = m_teams.at(0).value(QStringLiteral("logo")).toString();
    // Each entry takes the next stamp, so the first is the oldest. The texts repeat names, scores
    // and days from the plans above by hand and have to follow when those change. Among the
    // special cases are a title and content with markup, a long text, and a publication whose text
    // stands in the two publication values instead of the content.
    const QList<Plan> plans = {
        {0, QStringLiteral("Rapport hebdomadaire"),
         QStringLiteral("12 nouveaux joueurs et 2 équipes créées cette semaine."), QString(), QString(),
         QStringLiteral("systeme"), true},
        {1, QStringLiteral("Inscription validée"),
         QStringLiteral("ES Plateau Cadets est inscrite au Championnat Régional Cadets."),
         QStringLiteral("/competitions/%1").arg(recordId(m_competitions.at(1))), QStringLiteral("competitions"),
         QStringLiteral("competition"), true},
        {1, QStringLiteral("Résultat : US Treichville 1 - 3 ES Plateau"),
         QStringLiteral("Victoire de vos seniors en Coupe du District d'Abidjan."),
         QStringLiteral("https://kelza.test/matchs/%1").arg(recordId(m_matches.at(2))), QStringLiteral("matchs"),
         QStringLiteral("match"), true},
        {1, QStringLiteral("Proposition de match amical"),
         QStringLiteral("Serge Yao propose un match amical entre RC Yopougon Minimes et ES Plateau Cadets."), QString(),
         QStringLiteral("matchs"), QStringLiteral("proposition"), false, pending},
        {1, QStringLiteral("Nouvelle actualité"), QString(), QStringLiteral("/actualites/2"),
         QStringLiteral("actualites"), QStringLiteral("publication"), false, std::nullopt,
         QStringLiteral("Bienvenue sur KELZA"),
         QStringLiteral("Retrouvez vos équipes, vos matchs et vos compétitions au même endroit.")},
        {0, QStringLiteral("Terrain à valider"),
         QStringLiteral("Le Parc des Sports de Treichville attend la validation de ses horaires."),
         QStringLiteral("/terrains/%1").arg(recordId(m_fields.at(4))), QStringLiteral("terrains"),
         QStringLiteral("terrain"), false},
        {1, QStringLiteral("Match programmé"),
         QStringLiteral("ES Plateau Seniors - Olympique Cocody Seniors, dans 3 jours au Stade Municipal du Plateau."),
         nextMatch, QStringLiteral("matchs"), QStringLiteral("match"), false},
        {1, QStringLiteral("Activité demain : Entraînement tactique"),
         QStringLiteral("Rendez-vous à 17h30 au Stade Municipal du Plateau."), QStringLiteral("/activites/1"),
         QStringLiteral("activites"), QStringLiteral("activite"), false},
        {0, QStringLiteral("Nouvelle équipe"),
         QStringLiteral("Mariam Touré a créé l'équipe Olympique Cocody Féminines."),
         QStringLiteral("/equipes/%1").arg(recordId(m_teams.at(9))), QStringLiteral("equipes"),
         QStringLiteral("equipe"), false},
        {1, QStringLiteral("Nouveau message de votre club"),
         QStringLiteral("Le bureau de l'ES Plateau vous a écrit au sujet de la réunion des éducateurs."), QString(),
         QStringLiteral("messages"), QStringLiteral("message"), false, std::nullopt, QString(), QString(), clubBadge},
        {1, QStringLiteral("<b>Compte rendu</b> en ligne"),
         QStringLiteral("<p>Le <strong>compte rendu</strong> de la réunion des éducateurs est en ligne.</p>"),
         QStringLiteral("/actualites/1"), QStringLiteral("actualites"), QStringLiteral("news"), true},
        {1, QStringLiteral("Rappel : certificats médicaux"),
         QStringLiteral("Pensez à déposer les certificats médicaux de vos joueurs avant la fin du mois : sans "
                        "certificat à jour, un joueur ne peut pas être aligné lors des matchs officiels de la "
                        "saison, ni participer aux tournois du district."),
         QString(), QString(), QStringLiteral("systeme"), true},
        {0, QStringLiteral("Match amical convenu"),
         QStringLiteral("Mariam Touré et Serge Yao ont convenu d'un match amical."), QString(),
         QStringLiteral("matchs"), QStringLiteral("proposition"), true, betweenOthers},
    };
    for (const Plan &plan : plans) {
        const QString now = stamp();
        // The notification carries the whole proposal beside its id. It is a copy made now, so a
        // change to the stored proposal does not reach it by itself.
        const QJsonValue proposition = plan.proposition ? QJsonValue(*plan.proposition) : QJsonValue(QJsonValue::Null);
        m_context.store.insert(
            QStringLiteral("notifications"),
            {{QStringLiteral("titre"), plan.title},
             {QStringLiteral("contenu"), orNull(plan.content)},
             {QStringLiteral("image"), QJsonValue::Null},
             {QStringLiteral("lien"), orNull(plan.link)},
             {QStringLiteral("statut"), 1},
             {QStringLiteral("tables"), orNull(plan.tables)},
             {QStringLiteral("categorie"), plan.category},
             {QStringLiteral("photo"), orNull(plan.photo)},
             {QStringLiteral("id_proposition"),
              plan.proposition ? plan.proposition->value(QStringLiteral("id")) : QJsonValue(QJsonValue::Null)},
             {QStringLiteral("proposition"), proposition},
             {QStringLiteral("titre_publication"), orNull(plan.publicationTitle)},
             {QStringLiteral("contenu_publication"), orNull(plan.publicationContent)},
             {QStringLiteral("created_at"), now},
             {QStringLiteral("updated_at"), now},
             {QStringLiteral("statut_lecture"), plan.read ? QStringLiteral("lu") : QStringLiteral("non lu")},
             {QStringLiteral("id_destinataire"), userId(plan.recipient)}});
    }
}

// Gives players evaluations and teams tasks. The values are drawn player by player in team order,
// so the order of teams and squads decides who gets which value.
void DemoBuilder::buildSkillsAndTasks()
{
    struct SkillKind
    {
        QString performance, categorie, type;
    };
    // One skill of each radar axis, from both skill types of the taxonomy.
    const QList<SkillKind> kinds = {
        {QStringLiteral("Précision de tir"), QStringLiteral("OFF (Offensive)"), QStringLiteral("Techniques")},
        {QStringLiteral("Contrôle de balle"), QStringLiteral("TEC (Téchnique)"), QStringLiteral("Techniques")},
        {QStringLiteral("Précision de passe courte"), QStringLiteral("OFF (Offensive)"), QStringLiteral("Techniques")},
        {QStringLiteral("Vitesse maximale"), QStringLiteral("SPD (Speed)"), QStringLiteral("Physiques")},
        {QStringLiteral("Endurance"), QStringLiteral("STA (Stamina)"), QStringLiteral("Physiques")},
        {QStringLiteral("Tête"), QStringLiteral("DEF (Défensive)"), QStringLiteral("Techniques")},
        {QStringLiteral("Force musculaire"), QStringLiteral("POW (Power)"), QStringLiteral("Physiques")},
        {QStringLiteral("Agilité"), QStringLiteral("SPD (Speed)"), QStringLiteral("Physiques")},
    };
    // The first kinds are drawn as before; the last two only for the fully evaluated players.
    constexpr qsizetype drawnKinds = 6;
    // Most players have a few evaluations; every third one has none yet.
    QSet<int> evaluated;
    for (qsizetype t = 0; t < m_teams.size(); ++t) {
        for (const int playerIndex : playersOf(int(t))) {
            // The set keeps a player of several teams from being evaluated once per team. Users 5,
            // 8 and 11, among others, leave 2 when divided by 3 and get nothing here.
            if (playerIndex % 3 == 2 || evaluated.contains(playerIndex))
                continue;
            evaluated.insert(playerIndex);
            for (qsizetype k = 0; k < drawnKinds; ++k) {
                // Leaves out one kind in four, at a place that shifts with the player, so that
                // profiles have different gaps. User 6 lacks kinds 1 and 5.
                if ((playerIndex + k) % 4 == 3)
                    continue;
                m_context.store.insert(QStringLiteral("skills"),
                                       {{QStringLiteral("id_utilisateur"), userId(playerIndex)},
                                        {QStringLiteral("id_activite"), QJsonValue::Null},
                                        {QStringLiteral("performance"), kinds.at(k).performance},
                                        {QStringLiteral("valeur"), 45 + int(m_random.bounded(51))},
                                        {QStringLiteral("categorie"), kinds.at(k).categorie},
                                        {QStringLiteral("type"), kinds.at(k).type},
                                        {QStringLiteral("created_at"), stamp()}});
            }
            // Every third player is evaluated on all six axes, with an earlier round too: more
            // evaluations than the profile's history lists. No random draw and no clock tick,
            // so the rest of the demo data stays as it was.
            if (playerIndex % 3 != 0)
                continue;
            // Round 0, dated 30 days before the base, fills the gaps left by the draws and adds
            // kinds 6 and 7; round 1, 60 days before, repeats all eight. That makes 16 evaluations
            // a player: user 6 has 4 drawn, 4 from round 0 and 8 from round 1. The POW axis occurs
            // only in kind 6, so the other players do not get it here.
            for (int round = 0; round < 2; ++round) {
                for (qsizetype k = 0; k < kinds.size(); ++k) {
                    // Skips the kinds already drawn. This is the exact opposite of the test in the
                    // loop above, so both must change together.
                    if (round == 0 && k < drawnKinds && (playerIndex + k) % 4 != 3)
                        continue;
                    // Gives whole numbers from 40 to 95. For user 6 and kind 1, 42 + 13 = 55 gives
                    // 95 in round 0, and 60 % 56 = 4 gives 44 in round 1. Kinds of even index get
                    // another half below, so fractions occur too.
                    const int value = 40 + int((playerIndex * 7 + k * 13 + round * 5) % 56);
                    m_context.store.insert(
                        QStringLiteral("skills"),
                        {{QStringLiteral("id_utilisateur"), userId(playerIndex)},
                         {QStringLiteral("id_activite"), QJsonValue::Null},
                         {QStringLiteral("performance"), kinds.at(k).performance},
                         {QStringLiteral("valeur"), value + (k % 2 == 0 ? 0.5 : 0.0)},
                         {QStringLiteral("categorie"), kinds.at(k).categorie},
                         {QStringLiteral("type"), kinds.at(k).type},
                         {QStringLiteral("created_at"),
                          ServerContext::timestamp(m_base.addDays(-(round + 1) * 30).addSecs(k * 60))}});
                }
            }
        }
    }

    const QStringList chores = {
        QStringLiteral("Réserver le terrain pour l'entraînement de jeudi"),
        QStringLiteral("Laver les maillots après le match"),
        QStringLiteral("Faire signer les licences des nouveaux joueurs"),
        QStringLiteral("Préparer la feuille de match"),
    };
    for (qsizetype t = 0; t < m_teams.size(); ++t) {
        const Json owner = user(m_teamOwners.at(t));
        // Teams 2, 5, 8, 11 and 14 have no task. Of the others, those of odd index get three and
        // those of even index two.
        const int count = t % 3 == 2 ? 0 : 2 + int(t % 2);
        for (int k = 0; k < count; ++k) {
            m_context.store.insert(QStringLiteral("tasks"),
                                   {{QStringLiteral("id_equipe"), recordId(m_teams.at(t))},
                                    {QStringLiteral("tache"), chores.at((t + k) % chores.size())},
                                    // One done, one under way, then open ones.
                                    {QStringLiteral("statut"),
                                     k == 0       ? 2
                                         : k == 1 ? 1
                                                  : 0},
                                    {QStringLiteral("owner"), users::personRef(owner)},
                                    {QStringLiteral("created_at"), stamp()}});
        }
    }
}

// The first team takes in twelve more men of the other teams, so that its member list runs
// over more than one page of 15. Built last: it changes none of the draws above.
void DemoBuilder::buildLargeSquad()
{
    // The 4 members counted in finishTeams and these 12 make 16, one more than a page holds.
    constexpr int team = 0;
    constexpr int extra = 12;
    const int firstWoman = 4 + 16;
    // Staff rather than players: the players of other clubs must not play for this one too. The
    // match officials, the last five names, stay out.
    const QStringList staffPosts = {
        QStringLiteral("Entraîneur Adjoint"),     QStringLiteral("Entraîneur des Gardiens de But"),
        QStringLiteral("Préparateur Physique"),   QStringLiteral("Analyste Vidéo"),
        QStringLiteral("Médecin de l'Équipe"),    QStringLiteral("Kinésithérapeute"),
        QStringLiteral("Nutritionniste Sportif"), QStringLiteral("Psychologue Sportif")};
    Json record = m_teams.at(team);
    const qint64 teamId = recordId(record);
    const QList<int> current = m_teamPlayers.value(team);
    int added = 0;
    // Passes over the team's own players 4, 5 and 6 and so takes users 7 to 18, men of the other
    // clubs. If there were too few candidates the loop would end below twelve, which is why the
    // count is raised by added and not by extra.
    for (int index = 4; index < int(m_users.size()) - 5 && added < extra; ++index) {
        if (current.contains(index) || (index >= firstWoman && index < firstWoman + 6))
            continue;
        m_context.store.insert(QStringLiteral("positions"),
                               {{QStringLiteral("id_utilisateur"), userId(index)},
                                {QStringLiteral("id_equipe"), teamId},
                                {QStringLiteral("poste"), staffPosts[(index + added) % staffPosts.size()]},
                                {QStringLiteral("categorie"), QStringLiteral("Senior")},
                                {QStringLiteral("type"), QStringLiteral("Personnel Technique")},
                                {QStringLiteral("statut"), 1},
                                {QStringLiteral("created_at"), stamp()}});
        ++added;
    }
    // The record is read back from the store and completed there; the copy in m_teams keeps the
    // count from before.
    const auto stored = m_context.store.find(QStringLiteral("teams"), teamId);
    if (!stored)
        return;
    Json updated = *stored;
    const qint64 members = updated.value(QStringLiteral("members_count")).toInteger() + added;
    updated.insert(QStringLiteral("members_count"), members);
    Json statistics = updated.value(QStringLiteral("statistics")).toObject();
    // Set only where the key exists: finishTeams removes it from some teams on purpose, and adding
    // it would undo that. Team 0 has it.
    if (statistics.contains(QStringLiteral("members_count")))
        statistics.insert(QStringLiteral("members_count"), members);
    updated.insert(QStringLiteral("statistics"), statistics);
    updated.insert(QStringLiteral("updated_at"), stamp());
    m_context.store.replace(QStringLiteral("teams"), updated);
}

} // namespace

// The users who can sign in with a known password. buildUsers finds each by its email and takes
// the password from here; name and telephone repeat the staff entries by hand, so a change must be
// made in both places.
QList<Account> accounts()
{
    return {
        {QStringLiteral("Administratrice"), QStringLiteral("Aminata Diallo"), QStringLiteral("admin@kelza.test"),
         QStringLiteral("+2250700000001"), QStringLiteral("Admin-2026")},
        {QStringLiteral("Gestionnaire"), QStringLiteral("Ibrahim Koné"), QStringLiteral("gestionnaire@kelza.test"),
         QStringLiteral("+2250700000002"), QStringLiteral("Coach-2026")},
    };
}

// Replaces the whole content of the store. The builder comes first because it clears the store and
// lays down the records the other steps add to; addDashboardStates looks up the plans and so
// follows addPlans. The events are put in order last, so that matches stored by any of the steps
// are covered.
void fill(ServerContext &context, const QString &mediaRoot)
{
    DemoBuilder(context, mediaRoot).build();
    demo_users::addDirectoryUsers(context, mediaRoot);
    demo_careers::addCareerStates(context);
    demo_matches::addMatchStates(context, mediaRoot);
    demo_competitions::addCompetitionStates(context, mediaRoot);
    demo_calendar::addCalendarStates(context);
    demo_messages::addMessageStates(context, mediaRoot);
    demo_admin::addAdminStates(context);
    demo_plans::addPlans(context, mediaRoot);
    demo_dashboard::addDashboardStates(context);
    // Each match's events as a console records them: in the order of the match clock.
    for (QJsonObject match : context.store.all(matches::table)) {
        // The loop variable is a copy, so the ordered events reach the store only through the
        // replace below.
        match.insert(QStringLiteral("game_events"),
                     matches::inClockOrder(match.value(QStringLiteral("game_events")).toArray()));
        context.store.replace(matches::table, match);
    }
}

} // namespace kelza::devserver::demo_data
