/*
 * Adds match states to a store that must already hold the demo users, teams and matches. A builder
 * made for a single call looks people up by email and teams by name, inserts rows, and writes a
 * match or photo back with replace once it is complete. The two friendly matches in progress come
 * early because the records returned for them feed the selections, photos and proposals.
 * Timestamps are counted from one instant, read when the builder is made.
 */
#include "demo_matches.h"

#include "demo_media.h"
#include "demo_records.h"
#include "json_fields.h"
#include "matches.h"
#include "media_api.h"
#include "propositions_api.h"
#include "store_tables.h"
#include "users.h"

#include <QColor>
#include <QJsonArray>
#include <QSet>

namespace kelza::devserver::demo_matches {

namespace {

// Holds the state of one run. The context is kept by reference and must outlive the builder; m_now
// is fixed in the constructor, so two rows stamped with the same number of minutes agree however
// long the run takes.
class MatchesBuilder
{
public:
    MatchesBuilder(ServerContext &context, QString mediaRoot)
        : m_context(context)
        , m_mediaRoot(std::move(mediaRoot))
        , m_now(context.now())
    { }

    void build()
    {
        addOfficials();
        // The second match is made only after the first is stored with its events, so nextEventId
        // then reads a store that contains them. Both results are copies with their events filled
        // in, which addPhotos relies on.
        const Json running =
            addLiveMatch(QStringLiteral("ES Plateau Seniors"), QStringLiteral("US Treichville Seniors"), true);
        const Json paused =
            addLiveMatch(QStringLiteral("ES Plateau Juniors"), QStringLiteral("AS Marcory Juniors"), false);
        cancelGoals();
        addSelections(running);
        addSelections(paused);
        addPhotos(running);
        addProposals(paused);
    }

private:
    // A larger argument means an older time: stamp(60 * 24 * 3) is 4320 minutes, or three days,
    // before m_now.
    QString stamp(int minutesAgo) const { return ServerContext::timestamp(m_now.addSecs(-60 * minutesAgo)); }

    // An unknown email gives an empty object, not an error, so a caller that can't go on without
    // the person has to test isEmpty(), as addOfficials does.
    Json user(const QString &email) const { return users::findByEmail(m_context.store, email).value_or(Json()); }

    Json team(const QString &name) const { return demo_records::teamNamed(m_context.store, name); }

    // Keeps the order in which the store gives the positions, and callers pick scorers by index
    // from it. Someone with two matching positions is listed twice, and a position whose user is
    // gone is dropped, so the list may be empty.
    QList<Json> playersOf(const Json &team) const
    {
        QList<Json> players;
        for (const Json &position : m_context.store.all(tables::positions)) {
            if (intOf(position, QStringLiteral("id_equipe")) != recordId(team) ||
                position.value(QStringLiteral("type")).toString() != QLatin1String("Joueurs"))
                continue;
            if (const auto found =
                    m_context.store.find(users::table, intOf(position, QStringLiteral("id_utilisateur"))))
                players.append(*found);
        }
        return players;
    }

    void addOfficials();
    Json addLiveMatch(const QString &homeName, const QString &awayName, bool running);
    void cancelGoals();
    void addSelections(const Json &match);
    void addPhotos(const Json &match);
    void addProposals(const Json &paused);
    Json addFriendly(const Json &creator, const QString &homeName, const QString &awayName, int dayOffset, int statut);
    Json propose(const Json &from, const Json &to, const QJsonValue &matchId, int statut);

    ServerContext &m_context;
    QString m_mediaRoot;
    QDateTime m_now;
};

void MatchesBuilder::addOfficials()
{
    const QList<std::pair<QString, QString>> officials = {
        {QStringLiteral("serge.yao@kelza.test"), QStringLiteral("Arbitre")},
        {QStringLiteral("thierry.amani@kelza.test"), QStringLiteral("Arbitre")},
        {QStringLiteral("sekou.camara@kelza.test"), QStringLiteral("Arbitre")},
        {QStringLiteral("mariam.toure@kelza.test"), QStringLiteral("Commentateur")},
        {QStringLiteral("boris.kacou@kelza.test"), QStringLiteral("Commentateur")},
        {QStringLiteral("rodrigue.ehui@kelza.test"), QStringLiteral("Chronométreur")},
        {QStringLiteral("cheick.doumbia@kelza.test"), QStringLiteral("Annonceur Public")},
    };
    // A missing account is skipped and the others still get their posts, dated 60 * 24 * 40 =
    // 57600 minutes back, which is 40 days.
    for (const auto &[email, post] : officials) {
        const Json official = user(email);
        if (official.isEmpty())
            continue;
        demo_records::addOfficialPost(m_context.store, official, post, stamp(60 * 24 * 40));
    }
}

// A friendly match of the demo manager's team at home, kicked off 50 minutes ago: a goal
// at home, a shot and a cancelled goal away, and the half-time pause; when `running`,
// play resumed after it and the clock runs on from there.
Json MatchesBuilder::addLiveMatch(const QString &homeName, const QString &awayName, bool running)
{
    const Json manager = user(demo_records::managerEmail);
    Json match = addFriendly(manager, homeName, awayName, 0, 1);
    const qint64 matchId = recordId(match);
    const Json home = team(homeName);
    const Json away = team(awayName);
    const QList<Json> homePlayers = playersOf(home);
    const QList<Json> awayPlayers = playersOf(away);
    QJsonArray events;
    // Read once and then counted up locally, because the new events stay out of the store until
    // replace. Starting from 200, the paused match would use 200 to 204 and the running one, with
    // two more events, 200 to 206.
    qint64 eventId = matches::nextEventId(m_context.store);
    // Appends one event, in the order of the calls. Passing {} for side or player writes 0 as the
    // id and null as the player, which suits events of the whole match such as the start and the
    // pause.
    auto add = [&](const Json &side, const Json &player, const QString &type, const QString &temps, int statut) {
        events.append(Json{{QStringLiteral("id"), eventId++},
                           {QStringLiteral("id_match"), matchId},
                           {QStringLiteral("id_equipe"), side.isEmpty() ? 0 : recordId(side)},
                           {QStringLiteral("id_utilisateur"), player.isEmpty() ? 0 : recordId(player)},
                           {QStringLiteral("jeu"), type},
                           {QStringLiteral("temps"), temps},
                           {QStringLiteral("statut"), statut},
                           {QStringLiteral("player"),
                            player.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(users::personRef(player))}});
    };
    add({}, {}, matches::startEvent, QStringLiteral("00:00"), 1);
    // With no players in the team, value(0) gives an empty object and the goal is recorded with a
    // null player. This must stay the second event, since addPhotos finds it by position.
    add(home, homePlayers.value(0), QStringLiteral("Buts Marqués"), QStringLiteral("12:30"), 1);
    add(away, awayPlayers.value(0), QStringLiteral("Tirs Cadrés"), QStringLiteral("20:10"), 1);
    // Credits the second away player, or the first if there is only one. The final 0 is what makes
    // the goal cancelled; the other events here carry 1.
    add(away, awayPlayers.value(1, awayPlayers.value(0)), QStringLiteral("Buts Marqués"), QStringLiteral("31:00"), 0);
    add({}, {}, matches::pauseEvent, QStringLiteral("45:00"), 1);
    // Without this block the pause stays the last event. The resume event has the same temps as
    // the pause, 45:00, so only its later place and higher id show that it came after.
    if (running) {
        add({}, {}, matches::resumeEvent, QStringLiteral("45:00"), 1);
        add(home, homePlayers.value(1, homePlayers.value(0)), QStringLiteral("Corners"), QStringLiteral("52:40"), 1);
    }
    match.insert(QStringLiteral("game_events"), events);
    match.insert(QStringLiteral("updated_at"), stamp(1));
    m_context.store.replace(matches::table, match);
    // No clock is stored: the server reads it from the events, as the console does, rather
    // than from the time the demo data was made.
    return match;
}

// A cancelled goal in the first finished competition match and in the first one in
// progress.
void MatchesBuilder::cancelGoals()
{
    // Holds the statut values already served, so at most two matches are changed: one with 1 and
    // one with 3.
    QSet<int> done;
    for (Json match : m_context.store.all(matches::table)) {
        const int statut = match.value(QStringLiteral("statut")).toInt();
        if (match.value(QStringLiteral("id_competition")).isNull() || (statut != 1 && statut != 3) ||
            done.contains(statut))
            continue;
        const Json home =
            team(match.value(QStringLiteral("home_team")).toObject().value(QStringLiteral("nom")).toString());
        const Json scorer = playersOf(home).value(0);
        // A home team without players doesn't use up the statut: done is left alone and the next
        // match with the same value is tried.
        if (scorer.isEmpty())
            continue;
        QJsonArray events = match.value(QStringLiteral("game_events")).toArray();
        // The next id is asked for again on each pass, which works because the match changed
        // before has already been stored with its new event.
        events.append(Json{{QStringLiteral("id"), matches::nextEventId(m_context.store)},
                           {QStringLiteral("id_match"), recordId(match)},
                           {QStringLiteral("id_equipe"), recordId(home)},
                           {QStringLiteral("id_utilisateur"), recordId(scorer)},
                           {QStringLiteral("jeu"), QStringLiteral("Buts Marqués")},
                           {QStringLiteral("temps"), QStringLiteral("58:20")},
                           {QStringLiteral("statut"), 0},
                           {QStringLiteral("player"), users::personRef(scorer)}});
        match.insert(QStringLiteral("game_events"), events);
        m_context.store.replace(matches::table, match);
        done.insert(statut);
    }
}

// The first three home players convoked; nobody away.
void MatchesBuilder::addSelections(const Json &match)
{
    // The team is found again by the name kept inside the match, not by id, so this depends on
    // that name still being the team's.
    const Json home = team(match.value(QStringLiteral("home_team")).toObject().value(QStringLiteral("nom")).toString());
    const QList<Json> players = playersOf(home);
    // A team of two gets two rows, an empty one none. The template argument is needed because 3 is
    // an int and size() a qsizetype, from which std::min can't deduce one type.
    for (qsizetype i = 0; i < std::min<qsizetype>(3, players.size()); ++i) {
        m_context.store.insert(matches::selectionsTable,
                               {{QStringLiteral("id_match"), recordId(match)},
                                {QStringLiteral("id_equipe"), recordId(home)},
                                {QStringLiteral("id_utilisateur"), recordId(players.at(i))}});
    }
}

void MatchesBuilder::addPhotos(const Json &match)
{
    const QJsonArray events = match.value(QStringLiteral("game_events")).toArray();
    // Index 1 is the home goal because addLiveMatch puts only the start event before it. Changing
    // the order there would tie the photo to another event.
    const QJsonValue goalId = events.at(1).toObject().value(QStringLiteral("id"));
    const Json manager = user(demo_records::managerEmail);
    const Json admin = user(QStringLiteral("admin@kelza.test"));
    const Json serge = user(QStringLiteral("serge.yao@kelza.test"));
    const Json mariam = user(QStringLiteral("mariam.toure@kelza.test"));
    struct Plan
    {
        qint64 author; // 0: an account that no longer exists
        QJsonValue eventId;
        QString comment;
        QList<qint64> likedBy;
        int minutesAgo;
    };
    const QList<Plan> plans = {
        {recordId(manager),
         goalId,
         QStringLiteral("Le premier but, de la tête !"),
         {recordId(manager), recordId(admin), recordId(serge)},
         38},
        {recordId(serge), QJsonValue::Null, QString(), {recordId(mariam)}, 20},
        {0, QJsonValue::Null, QStringLiteral("Les tribunes sont pleines."), {}, 60 * 26},
    };
    for (qsizetype i = 0; i < plans.size(); ++i) {
        const Plan &plan = plans.at(i);
        // Inserted before the picture is written, because the file name contains the id that the
        // photo has only once it is stored. The path is added afterwards with replace.
        Json photo =
            m_context.store.insert(MediaApi::table,
                                   {{QStringLiteral("type"), QStringLiteral("photo")},
                                    {QStringLiteral("tables"), QStringLiteral("matchs")},
                                    {QStringLiteral("id_entre"), recordId(match)},
                                    {QStringLiteral("id_evenement"), plan.eventId},
                                    {QStringLiteral("commentaire"),
                                     plan.comment.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(plan.comment)},
                                    {QStringLiteral("id_utilisateur"), plan.author != 0 ? plan.author : 99999},
                                    {QStringLiteral("created_at"), stamp(plan.minutesAgo)},
                                    {QStringLiteral("updated_at"), stamp(plan.minutesAgo)}});
        // Photos 0 and 2 get the pitch, photo 1 the banner. Both writers return an empty path when
        // no media root is set or writing fails; fichier is then null, but the photo record stays.
        const QString path = i % 2 == 0
            ? demo_media::writePitch(m_mediaRoot, QStringLiteral("media/photo_demo_%1.png").arg(recordId(photo)))
            : demo_media::writeBanner(m_mediaRoot, QStringLiteral("media/photo_demo_%1.png").arg(recordId(photo)),
                                      QColor(243, 124, 32), QColor(20, 120, 60));
        photo.insert(QStringLiteral("fichier"), path.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(path));
        m_context.store.replace(MediaApi::table, photo);
        // Likes are dated one minute after their photo: 37 minutes back for the one posted 38
        // minutes back.
        for (const qint64 liker : plan.likedBy) {
            m_context.store.insert(MediaApi::likesTable,
                                   {{QStringLiteral("id_media"), recordId(photo)},
                                    {QStringLiteral("id_utilisateur"), liker},
                                    {QStringLiteral("created_at"), stamp(plan.minutesAgo - 1)}});
        }
    }
}

// Inserts a match whose null id_competition marks it as friendly for cancelGoals and
// friendlyBetween. The teams are written twice, as ids and as small objects: friendlyBetween
// compares the ids, while cancelGoals and addSelections read the objects, so both forms must name
// the same teams.
Json MatchesBuilder::addFriendly(const Json &creator, const QString &homeName, const QString &awayName, int dayOffset,
                                 int statut)
{
    const Json home = team(homeName);
    const Json away = team(awayName);
    // The predicate accepts any row, so this is the first field found. With no fields in the
    // store, lieu and field are both stored as null.
    const auto field = m_context.store.findFirst(QStringLiteral("fields"), [](const Json &) { return true; });
    const QString now = stamp(50);
    return m_context.store.insert(
        matches::table,
        {{QStringLiteral("id_utilisateur"), recordId(creator)},
         {QStringLiteral("id_competition"), QJsonValue::Null},
         {QStringLiteral("id_equipe_domicile"), recordId(home)},
         {QStringLiteral("id_equipe_exterieur"), recordId(away)},
         {QStringLiteral("statut"), statut},
         {QStringLiteral("date_debut"), m_now.date().addDays(dayOffset).toString(Qt::ISODate)},
         {QStringLiteral("heure_debut"),
          dayOffset == 0 ? m_now.addSecs(-50 * 60).toString(QStringLiteral("HH:mm")) : QStringLiteral("16:00")},
         {QStringLiteral("id_annonciateur_public"), QJsonValue::Null},
         {QStringLiteral("genre"), QStringLiteral("Masculin")},
         {QStringLiteral("categorie"), QJsonValue::Null},
         {QStringLiteral("lieu"), field ? QJsonValue(recordId(*field)) : QJsonValue(QJsonValue::Null)},
         {QStringLiteral("saison"), QJsonValue::Null},
         {QStringLiteral("id_arbitre_principal"), recordId(user(QStringLiteral("thierry.amani@kelza.test")))},
         {QStringLiteral("id_arbitre_de_touche_1"), recordId(user(QStringLiteral("sekou.camara@kelza.test")))},
         {QStringLiteral("id_arbitre_de_touche_2"), QJsonValue::Null},
         {QStringLiteral("id_commentateur_1"), recordId(user(QStringLiteral("boris.kacou@kelza.test")))},
         {QStringLiteral("id_commentateur_2"), QJsonValue::Null},
         {QStringLiteral("id_chronometreur"), recordId(user(QStringLiteral("rodrigue.ehui@kelza.test")))},
         {QStringLiteral("home_team"), matches::teamRef(home)},
         {QStringLiteral("away_team"), matches::teamRef(away)},
         {QStringLiteral("competition"), QJsonValue::Null},
         {QStringLiteral("field"),
          field ? QJsonValue(Json{{QStringLiteral("id"), recordId(*field)},
                                  {QStringLiteral("nom_terrain"), field->value(QStringLiteral("nom_terrain"))},
                                  {QStringLiteral("lieu"), field->value(QStringLiteral("lieu"))},
                                  {QStringLiteral("photo"), field->value(QStringLiteral("photo"))}})
                : QJsonValue(QJsonValue::Null)},
         {QStringLiteral("game_events"), QJsonArray()},
         {QStringLiteral("scores"), QJsonArray()},
         {QStringLiteral("created_at"), now},
         {QStringLiteral("updated_at"), now}});
}

// Ties a proposal between two people to a match. The statut is 0 for pending, 1 for accepted and 2
// for refused. The stored row is returned so that it can be passed straight to notify.
Json MatchesBuilder::propose(const Json &from, const Json &to, const QJsonValue &matchId, int statut)
{
    return m_context.store.insert(PropositionsApi::table,
                                  {{QStringLiteral("id_proposeur"), recordId(from)},
                                   {QStringLiteral("id_proposee"), recordId(to)},
                                   {QStringLiteral("id_entre"), matchId},
                                   {QStringLiteral("tables"), QStringLiteral("matchs")},
                                   {QStringLiteral("statut"), statut},
                                   {QStringLiteral("created_at"), stamp(60 * 24 * 3)}});
}

// The demo manager receives an accepted and a refused proposal and has sent one of each
// status; the demo proposal without match stays pending. He was told of the answered ones.
void MatchesBuilder::addProposals(const Json &paused)
{
    const Json manager = user(demo_records::managerEmail);
    const Json serge = user(QStringLiteral("serge.yao@kelza.test"));
    const Json mariam = user(QStringLiteral("mariam.toure@kelza.test"));
    // Looks for an existing friendly with the teams in this order; swapping home and away finds
    // nothing. When the result is empty, the callers leave the proposal out and don't create a
    // match for it.
    auto friendlyBetween = [this](const QString &home, const QString &away) {
        const qint64 homeId = recordId(team(home));
        const qint64 awayId = recordId(team(away));
        return m_context.store.findFirst(matches::table, [&](const Json &match) {
            return match.value(QStringLiteral("id_competition")).isNull() &&
                intOf(match, QStringLiteral("id_equipe_domicile")) == homeId &&
                intOf(match, QStringLiteral("id_equipe_exterieur")) == awayId;
        });
    };
    // Received: accepted (a friendly since played), refused (its match cancelled).
    if (const auto played = friendlyBetween(QStringLiteral("RC Yopougon Minimes"), QStringLiteral("ES Plateau Cadets")))
        PropositionsApi::notify(m_context, propose(serge, manager, recordId(*played), 1), recordId(manager),
                                QStringLiteral("Proposition acceptée"),
                                QStringLiteral("Vous avez accepté le match amical proposé par Serge Yao."), true);
    // A refused proposal still needs a match to point to, so one is made nine days ahead. The 2
    // here is the match's own statut; the proposal gets its own separately in propose.
    const Json refusedIn =
        addFriendly(mariam, QStringLiteral("Olympique Cocody Cadets"), QStringLiteral("ES Plateau Cadets"), 9, 2);
    PropositionsApi::notify(m_context, propose(mariam, manager, recordId(refusedIn), 2), recordId(manager),
                            QStringLiteral("Proposition refusée"),
                            QStringLiteral("Vous avez refusé le match amical proposé par Mariam Touré."), true);
    // Sent: pending, accepted (the paused match), refused (its match cancelled).
    if (const auto pending =
            friendlyBetween(QStringLiteral("ES Plateau Féminines"), QStringLiteral("Olympique Cocody Féminines")))
        propose(manager, mariam, recordId(*pending), 0);
    PropositionsApi::notify(m_context, propose(manager, serge, recordId(paused), 1), recordId(manager),
                            QStringLiteral("Votre proposition a reçu une réponse"),
                            QStringLiteral("Serge Yao a accepté votre proposition de match amical."), true);
    const Json refusedOut =
        addFriendly(manager, QStringLiteral("ES Plateau Juniors"), QStringLiteral("RC Yopougon Juniors"), 6, 2);
    propose(manager, serge, recordId(refusedOut), 2);
}

} // namespace

// The builder is gone when the call ends, so it can hold a reference to context. Nothing looks for
// an earlier run: a second call on the same store adds the friendly matches, photos and proposals
// again.
void addMatchStates(ServerContext &context, const QString &mediaRoot)
{
    MatchesBuilder(context, mediaRoot).build();
}

} // namespace kelza::devserver::demo_matches
