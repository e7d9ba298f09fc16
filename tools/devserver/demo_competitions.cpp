/*
 * Enriches the demo competitions so that their officials, registered teams, selected players and
 * followers all have something to show. The builder first checks that three known competitions
 * exist, then adds the holders of official posts, links them, creates two more competitions and
 * finally adds selections and followers. Records refer to each other by id and also carry small
 * copies of the teams, owner and venue, so what they copy has to be stored before them. Missing
 * users, posts or venues are mostly tolerated by skipping the record or leaving a list empty.
 */
#include "demo_competitions.h"

#include "competitions.h"
#include "demo_media.h"
#include "demo_records.h"
#include "follow_api.h"
#include "json_fields.h"
#include "store_tables.h"
#include "users.h"

#include <QColor>
#include <QJsonArray>

namespace kelza::devserver::demo_competitions {

namespace {

// Serves for one build() call. The context is held by reference and must outlive the builder; the
// clock is read once, so every relative date below counts from the same moment.
class CompetitionsBuilder
{
public:
    CompetitionsBuilder(ServerContext &context, QString mediaRoot)
        : m_context(context)
        , m_mediaRoot(std::move(mediaRoot))
        , m_now(context.now())
    { }

    void build()
    {
        // The three lookups come before any insertion: if one competition is missing, the build
        // stops with the store as it was, not half filled.
        const Json district = competition(QStringLiteral("Coupe du District d'Abidjan"));
        const Json cadets = competition(QStringLiteral("Championnat Régional Cadets"));
        const Json peace = competition(QStringLiteral("Tournoi de la Paix"));
        if (district.isEmpty() || cadets.isEmpty() || peace.isEmpty())
            return;
        // Must precede link(), which looks for posts already held and silently passes over those
        // without a holder.
        addOfficials();
        link(district, competitions::officialPosts);
        link(cadets, {QStringLiteral("Arbitre"), QStringLiteral("Commentateur")});
        addCommunesCup();
        addSchoolsChallenge();
        // Selections take players from the positions already stored, so the counts here are upper
        // limits: a team with fewer players gets fewer selections.
        select(district, QStringLiteral("ES Plateau Seniors"), 2);
        select(district, QStringLiteral("RC Yopougon Seniors"), 3);
        select(peace, QStringLiteral("ES Plateau Juniors"), 4);
        // Followers are taken from the start of the user list each time, so the groups overlap:
        // the first user follows all three competitions, the next four follow two of them, the
        // others only the first.
        follow(district, 12);
        follow(cadets, 5);
        follow(peace, 1);
    }

private:
    // Takes minutes, so callers spell out days as products: 60 * 24 * 10 is 14400 minutes, ten
    // days ago.
    QString stamp(int minutesAgo) const { return ServerContext::timestamp(m_now.addSecs(-60 * minutesAgo)); }
    // Date only, relative to the day of the build; a positive offset lies in the future.
    QString day(int offset) const { return m_now.date().addDays(offset).toString(Qt::ISODate); }

    // An unknown address gives an empty record, which callers can test with isEmpty().
    Json user(const QString &email) const { return users::findByEmail(m_context.store, email).value_or(Json()); }

    // Compares the whole name, case included, and returns the first match, or an empty record that
    // build() treats as missing.
    Json competition(const QString &name) const
    {
        return m_context.store
            .findFirst(competitions::table,
                       [&name](const Json &c) { return c.value(QStringLiteral("nom")).toString() == name; })
            .value_or(Json());
    }

    Json team(const QString &name) const { return demo_records::teamNamed(m_context.store, name); }

    // A snapshot of the team for embedding in a competition: later changes to the team's name or
    // logo don't reach it.
    Json teamRef(const QString &name) const
    {
        const Json t = team(name);
        return {{QStringLiteral("id"), t.value(QStringLiteral("id"))},
                {QStringLiteral("nom"), t.value(QStringLiteral("nom"))},
                {QStringLiteral("logo"), t.value(QStringLiteral("logo"))}};
    }

    void addOfficials();
    void link(const Json &competition, const QStringList &posts);
    Json addCompetition(Json record, const QStringList &teamNames);
    void addCommunesCup();
    void addSchoolsChallenge();
    void select(const Json &competition, const QString &teamName, int count);
    void follow(const Json &competition, int count);

    ServerContext &m_context;
    // Root folder handed to demo_media when the cup's cover is written.
    QString m_mediaRoot;
    QDateTime m_now;
};

// One official per post, unless the post has one already.
void CompetitionsBuilder::addOfficials()
{
    // Pairs each post with the account that receives it if the post is vacant.
    const QList<std::pair<QString, QString>> officials = {
        {QStringLiteral("Arbitre"), QStringLiteral("serge.yao@kelza.test")},
        {QStringLiteral("Commentateur"), QStringLiteral("mariam.toure@kelza.test")},
        {QStringLiteral("Chronométreur"), QStringLiteral("rodrigue.ehui@kelza.test")},
        {QStringLiteral("Annonceur Public"), QStringLiteral("cheick.doumbia@kelza.test")},
        {QStringLiteral("Opérateur de Caméra"), QStringLiteral("eric.boka@kelza.test")},
        {QStringLiteral("Coordinateur des Médias"), QStringLiteral("nadege.tanoh@kelza.test")},
    };
    for (const auto &[post, email] : officials) {
        // Looked up again for each pair, so it also sees posts filled earlier in this loop. The
        // post is captured under another name because C++17 lambdas can't capture a structured
        // binding directly.
        const bool held =
            m_context.store
                .findFirst(tables::positions,
                           [&wanted = post](const Json &p) { return p.value(QStringLiteral("poste")) == wanted; })
                .has_value();
        // A post whose intended holder has no account stays vacant, and link() then leaves it out.
        const Json official = user(email);
        if (held || official.isEmpty())
            continue;
        demo_records::addOfficialPost(m_context.store, official, post, stamp(60 * 24 * 40));
    }
}

// Links to the competition the first official of each post.
void CompetitionsBuilder::link(const Json &competition, const QStringList &posts)
{
    for (const QString &post : posts) {
        // One person per post, even when several hold it: the first in store order. The stored
        // link carries only the user's id, not the post, so somebody found for two posts gets two
        // rows.
        const auto position = m_context.store.findFirst(
            tables::positions, [&post](const Json &p) { return p.value(QStringLiteral("poste")) == post; });
        if (!position)
            continue;
        m_context.store.insert(competitions::participantsTable,
                               {{QStringLiteral("id_competition"), recordId(competition)},
                                {QStringLiteral("id_utilisateur"), intOf(*position, QStringLiteral("id_utilisateur"))},
                                {QStringLiteral("created_at"), stamp(60 * 24 * 10)}});
    }
}

// Stores a competition of the demo manager's or another organiser's with its teams, adds
// it to their teams' lists of competitions.
Json CompetitionsBuilder::addCompetition(Json record, const QStringList &teamNames)
{
    // The teams are embedded before the insertion, as the competition must contain them; the
    // reverse entries in the teams can only follow it, because they need the competition's id.
    QJsonArray teams;
    for (const QString &name : teamNames)
        teams.append(teamRef(name));
    const QString now = stamp(60);
    record.insert(QStringLiteral("teams"), teams);
    // Both competitions created here start without matches, so the counters begin at zero.
    record.insert(QStringLiteral("matches_count"), 0);
    record.insert(QStringLiteral("finished_matches_count"), 0);
    record.insert(QStringLiteral("created_at"), now);
    record.insert(QStringLiteral("updated_at"), now);
    // The returned record replaces the argument, since the loop below and the caller read an id
    // that the argument doesn't carry.
    record = m_context.store.insert(competitions::table, record);
    for (const QString &name : teamNames) {
        // Reads the team afresh and changes a copy; replace() is what stores it. Entries already
        // in its list are kept and the new one goes at the end, and a team without a list starts
        // from an empty array.
        Json t = team(name);
        QJsonArray list = t.value(QStringLiteral("competitions")).toArray();
        list.append(Json{{QStringLiteral("id"), record.value(QStringLiteral("id"))},
                         {QStringLiteral("nom"), record.value(QStringLiteral("nom"))},
                         {QStringLiteral("photo"), record.value(QStringLiteral("photo"))},
                         {QStringLiteral("saison"), record.value(QStringLiteral("saison"))},
                         {QStringLiteral("categorie"), record.value(QStringLiteral("categorie"))},
                         {QStringLiteral("statut"), record.value(QStringLiteral("statut"))}});
        t.insert(QStringLiteral("competitions"), list);
        m_context.store.replace(tables::teams, t);
    }
    return record;
}

// The demo manager's cup, four teams registered and no match yet: fixtures to generate.
void CompetitionsBuilder::addCommunesCup()
{
    const Json manager = user(demo_records::managerEmail);
    // The venue is found by its exact name. If it isn't in the store, the cup is created with an
    // empty list of venues instead of being abandoned.
    const Json field = m_context.store
                           .findFirst(tables::fields,
                                      [](const Json &f) {
                                          return f.value(QStringLiteral("nom_terrain")).toString() ==
                                              QLatin1String("Stade Municipal du Plateau");
                                      })
                           .value_or(Json());
    const QJsonArray fields = field.isEmpty()
        ? QJsonArray()
        : QJsonArray{Json{{QStringLiteral("id"), field.value(QStringLiteral("id"))},
                          {QStringLiteral("nom_terrain"), field.value(QStringLiteral("nom_terrain"))},
                          {QStringLiteral("lieu"), field.value(QStringLiteral("lieu"))},
                          {QStringLiteral("photo"), field.value(QStringLiteral("photo"))}}};
    // Set to start thirty days after the build, so the cup is still ahead whenever the demo data
    // is created. The photo is null for now, as the cover's file name depends on the id this call
    // returns.
    Json cup = addCompetition(
        {{QStringLiteral("id_utilisateur"), recordId(manager)},
         {QStringLiteral("nom"), QStringLiteral("Coupe des Communes")},
         {QStringLiteral("description"),
          QStringLiteral("Les équipes seniors des communes se rencontrent toutes une fois, sur terrain neutre.")},
         {QStringLiteral("categorie"), QStringLiteral("Senior")},
         {QStringLiteral("genre"), QStringLiteral("Masculin")},
         {QStringLiteral("date_debut"), day(30)},
         {QStringLiteral("heure_debut"), QStringLiteral("16:00")},
         {QStringLiteral("statut"), 0},
         {QStringLiteral("selection"), 0},
         {QStringLiteral("saison"), QStringLiteral("2026-2027")},
         {QStringLiteral("photo"), QJsonValue::Null},
         {QStringLiteral("owner"), users::personRef(manager)},
         {QStringLiteral("fields"), fields}},
        {QStringLiteral("ES Plateau Seniors"), QStringLiteral("RC Yopougon Seniors"),
         QStringLiteral("Olympique Cocody Seniors"), QStringLiteral("US Treichville Seniors")});
    // Naming the file after the id keeps covers of different competitions apart: id 8 gives
    // competitions/affiche_8.png.
    const QString cover =
        demo_media::writeBanner(m_mediaRoot, QStringLiteral("competitions/affiche_%1.png").arg(recordId(cup)),
                                QColor(20, 90, 160), QColor(240, 170, 30));
    // An empty path means there is no cover to show; the cup then keeps its null photo and no
    // second write is made.
    if (!cover.isEmpty()) {
        cup.insert(QStringLiteral("photo"), cover);
        m_context.store.replace(competitions::table, cup);
    }
}

// Cancelled before it was scheduled: no cover, date, time, season, venue or match.
void CompetitionsBuilder::addSchoolsChallenge()
{
    const Json organiser = user(QStringLiteral("mariam.toure@kelza.test"));
    // The absent values are stored as explicit nulls, so the keys exist in the record, while the
    // venues are an empty array. It still has one registered team, whose own list receives the
    // cancelled competition too.
    addCompetition({{QStringLiteral("id_utilisateur"), recordId(organiser)},
                    {QStringLiteral("nom"), QStringLiteral("Challenge des Écoles de Football")},
                    {QStringLiteral("description"), QJsonValue::Null},
                    {QStringLiteral("categorie"), QStringLiteral("Minime")},
                    {QStringLiteral("genre"), QStringLiteral("Masculin")},
                    {QStringLiteral("date_debut"), QJsonValue::Null},
                    {QStringLiteral("heure_debut"), QJsonValue::Null},
                    {QStringLiteral("statut"), 2},
                    {QStringLiteral("selection"), 0},
                    {QStringLiteral("saison"), QJsonValue::Null},
                    {QStringLiteral("photo"), QJsonValue::Null},
                    {QStringLiteral("owner"), users::personRef(organiser)},
                    {QStringLiteral("fields"), QJsonArray()}},
                   {QStringLiteral("RC Yopougon Minimes")});
}

// The first `count` players of the team, selected for the competition.
void CompetitionsBuilder::select(const Json &competition, const QString &teamName, int count)
{
    // Resolved once before the loop, as every position is compared with it.
    const qint64 teamId = recordId(team(teamName));
    int selected = 0;
    for (const Json &position : m_context.store.all(tables::positions)) {
        // Tested before each position, so a count of zero selects nobody and the scan stops as
        // soon as enough are found.
        if (selected == count)
            break;
        // Staff and members of other teams are passed over without being counted. With a coach
        // followed by three players and a count of 2, the first two players are selected.
        if (intOf(position, QStringLiteral("id_equipe")) != teamId ||
            position.value(QStringLiteral("type")).toString() != QLatin1String("Joueurs"))
            continue;
        m_context.store.insert(competitions::selectionsTable,
                               {{QStringLiteral("id_competition"), recordId(competition)},
                                {QStringLiteral("id_equipe"), teamId},
                                {QStringLiteral("id_utilisateur"), intOf(position, QStringLiteral("id_utilisateur"))},
                                {QStringLiteral("created_at"), stamp(60 * 24 * 3)}});
        ++selected;
    }
}

// The first `count` users (the demo administrator and manager first) follow it.
void CompetitionsBuilder::follow(const Json &competition, int count)
{
    // A copy of the list, in store order, which is what makes the first users the followers.
    const QList<Json> all = m_context.store.all(users::table);
    // Bounded by the number of users as well: asking for 12 followers among 9 users adds 9.
    for (qsizetype i = 0; i < count && i < all.size(); ++i) {
        // "tables" tells which kind of record is followed and "id_entre" which one. Each follower
        // is dated one minute after the previous: the first 2880 minutes ago, exactly two days,
        // the twelfth 2869, so sorting by date gives a definite order.
        m_context.store.insert(FollowApi::table,
                               {{QStringLiteral("id_utilisateur"), recordId(all.at(i))},
                                {QStringLiteral("tables"), QStringLiteral("competitions")},
                                {QStringLiteral("id_entre"), recordId(competition)},
                                {QStringLiteral("created_at"), stamp(60 * 24 * 2 - int(i))}});
    }
}

} // namespace

// The builder is a temporary that ends with this statement; everything it produced is in the store
// or under mediaRoot.
void addCompetitionStates(ServerContext &context, const QString &mediaRoot)
{
    CompetitionsBuilder(context, mediaRoot).build();
}

} // namespace kelza::devserver::demo_competitions
