#include "answer_checks.h"
#include "server_context.h"
#include "signed_in_peer.h"
#include "support/test_main.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

#include <functional>
#include <map>

using namespace kelza::devserver;
using namespace kelza::devserver::test;

namespace {

// How many times the fill sends each write.
constexpr int writesPerRoute = 3;
// How many accounts sign up and write beside the demo manager.
constexpr int signedUpAccounts = 8;
// What the copies of each table's new records add at least, unless that many records do.
constexpr qsizetype copiedBytesPerTable = 3 * 1000 * 1000;
constexpr qsizetype copiedRecordsPerTable = 1200;
// How many items each list inside a new record holds after the fill.
constexpr qsizetype itemsPerInnerList = 120;

QString routeName(const QByteArray &method, const QString &pattern)
{
    return QString::fromLatin1(method) + QLatin1Char(' ') + pattern;
}

qint64 idIn(const Reply &reply, const QString &key = {})
{
    const QJsonObject object = reply.object();
    return (key.isEmpty() ? object : object.value(key).toObject()).value(QStringLiteral("id")).toInteger();
}

// The demo server with accounts that signed up, and what the fill made.
class WalkPeer : public SignedInPeer
{
public:
    WalkPeer()
        : SignedInPeer(WriteLimit{1000000, 60})
    {
        now = QDateTime::currentDateTimeUtc();
        managerToken = token;
        signIn(adminEmail, adminPassword);
        adminToken = token;
        adminId = call("GET", QStringLiteral("/auth/user")).object().value(QStringLiteral("id")).toInteger();
        token = managerToken;
    }

    void asManager() { token = managerToken; }
    void asAdmin() { token = adminToken; }
    void asAccount(int n) { token = accountTokens.at(n % accountTokens.size()); }
    qint64 account(int n) const { return accounts.at(n % accounts.size()); }

    // A photo of a match, with its texts, as the client sends it.
    Reply uploadPhoto(qint64 matchId, int n)
    {
        const QByteArray boundary = "kelzaWalk42";
        QByteArray body = "--" + boundary +
            "\r\nContent-Disposition: form-data; name=\"fichier\"; filename=\"photo.png\"\r\n"
            "Content-Type: image/png\r\n\r\n" +
            pngBytes + "\r\n";
        const QList<std::pair<QByteArray, QByteArray>> fields = {{"type", heaviestText(32, n).toUtf8()},
                                                                 {"tables", "matchs"},
                                                                 {"id_entre", QByteArray::number(matchId)},
                                                                 {"commentaire", heaviestText(1000, n).toUtf8()}};
        for (const auto &[name, value] : fields)
            body +=
                "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
        body += "--" + boundary + "--\r\n";
        return send("POST", QStringLiteral("/api/media"), body, "multipart/form-data; boundary=" + boundary);
    }

    QString managerToken;
    QString adminToken;
    qint64 adminId = 0;
    QList<qint64> accounts;
    QStringList accountTokens;
    // What the fill made, by kind ("team", "match"...), oldest first.
    std::map<QString, QList<qint64>> made;
    // The demo manager's teams with players, and a player of the first.
    QList<qint64> playingTeams;
    qint64 player = 0;
    qint64 official = 0;
};

// One write of the fill: the route as the route table declares it, and the request the n-th
// time, which must be taken.
struct Write
{
    QByteArray method;
    QString pattern;
    std::function<Reply(WalkPeer &peer, int n)> send;
};

QList<Write> writes()
{
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    auto first = [](WalkPeer &peer, const char *kind) { return peer.made.at(QLatin1String(kind)).first(); };
    return {
        {"PUT", "/users/{id}",
         [](WalkPeer &peer, int n) {
             peer.asAccount(n);
             QJsonObject profile;
             for (const char *key : {"profession", "adresse", "biographie", "citation", "ville", "pays", "facebook",
                                     "instagram", "twitter", "linkedin"})
                 profile.insert(QLatin1String(key), heaviestText(1000, n));
             return peer.call("PUT", QStringLiteral("/users/%1").arg(peer.account(n)), profile);
         }},
        {"POST", "/teams",
         [](WalkPeer &peer, int n) {
             peer.asManager();
             return peer.call(
                 "POST", QStringLiteral("/teams"),
                 {{QStringLiteral("nom"), heaviestText(100, n)}, {QStringLiteral("lieu"), heaviestText(150, n)}});
         }},
        {"POST", "/teams/{id}/members",
         [first](WalkPeer &peer, int n) {
             QJsonObject post{{QStringLiteral("id_utilisateur"), peer.account(n)},
                              {QStringLiteral("type"), heaviestText(32, n)}};
             for (const char *detail :
                  {"poste", "categorie", "pied_fort", "numero_de_maillot", "taille", "poids", "nationalite"})
                 post.insert(QLatin1String(detail), heaviestText(1000, n));
             return peer.call("POST", QStringLiteral("/teams/%1/members").arg(first(peer, "team")), post);
         }},
        {"POST", "/users/{id}/performances",
         [first](WalkPeer &peer, int n) {
             return peer.call("POST", QStringLiteral("/users/%1/performances").arg(peer.account(n)),
                              {{QStringLiteral("id_equipe"), first(peer, "team")},
                               {QStringLiteral("performance"), heaviestText(1000, n)},
                               {QStringLiteral("valeur"), 50 + n},
                               {QStringLiteral("categorie"), heaviestText(1000, n)},
                               {QStringLiteral("type"), heaviestText(32, n)}});
         }},
        {"POST", "/fields",
         [](WalkPeer &peer, int n) {
             return peer.call("POST", QStringLiteral("/fields"),
                              {{QStringLiteral("nom_terrain"), heaviestText(1000, n)},
                               {QStringLiteral("lieu"), heaviestText(150, n)},
                               {QStringLiteral("latitude"), 5.3 + n / 1000.0},
                               {QStringLiteral("longitude"), -4.0}});
         }},
        {"POST", "/competitions",
         [today](WalkPeer &peer, int n) {
             return peer.call("POST", QStringLiteral("/competitions"),
                              {{QStringLiteral("nom"), heaviestText(100, n)},
                               {QStringLiteral("description"), heaviestText(1000, n)},
                               {QStringLiteral("date_debut"), today},
                               {QStringLiteral("heure_debut"), QStringLiteral("10:00")},
                               {QStringLiteral("saison"), heaviestText(1000, n)}});
         }},
        {"POST", "/competitions/{id}/register",
         [first](WalkPeer &peer, int n) {
             return peer.call("POST", QStringLiteral("/competitions/%1/register").arg(first(peer, "competition")),
                              {{QStringLiteral("id_equipe"), peer.playingTeams.at(n)}});
         }},
        {"POST", "/competitions/{id}/resources/equipes/{id}",
         [](WalkPeer &peer, int n) {
             return peer.call("POST",
                              QStringLiteral("/competitions/%1/resources/equipes/%2")
                                  .arg(peer.made.at(QStringLiteral("competition")).at(1))
                                  .arg(peer.playingTeams.at(n)));
         }},
        {"POST", "/competitions/{id}/resources/terrains/{id}",
         [first](WalkPeer &peer, int n) {
             return peer.call("POST",
                              QStringLiteral("/competitions/%1/resources/terrains/%2")
                                  .arg(first(peer, "competition"))
                                  .arg(peer.made.at(QStringLiteral("field")).at(n)));
         }},
        {"POST", "/competitions/{id}/resources/utilisateurs/{id}",
         [](WalkPeer &peer, int n) {
             return peer.call("POST",
                              QStringLiteral("/competitions/%1/resources/utilisateurs/%2")
                                  .arg(peer.made.at(QStringLiteral("competition")).at(n))
                                  .arg(peer.official));
         }},
        {"POST", "/competitions/{id}/teams/{id}/selection",
         [first](WalkPeer &peer, int n) {
             const qint64 competition = first(peer, "competition");
             if (n == 0)
                 peer.call("PUT", QStringLiteral("/competitions/%1").arg(competition),
                           {{QStringLiteral("selection"), 1}});
             return peer.call(
                 "POST",
                 QStringLiteral("/competitions/%1/teams/%2/selection").arg(competition).arg(peer.playingTeams.first()),
                 {{QStringLiteral("id_utilisateur"), peer.player}});
         }},
        {"POST", "/competitions/{id}/generate-fixtures",
         [first, today](WalkPeer &peer, int) {
             return peer.call(
                 "POST", QStringLiteral("/competitions/%1/generate-fixtures").arg(first(peer, "competition")),
                 {{QStringLiteral("jours_ouvrables"), QJsonArray{QStringLiteral("Samedi"), QStringLiteral("Dimanche")}},
                  {QStringLiteral("heures_preferables"),
                   QJsonObject{{QStringLiteral("matin"), QStringLiteral("09:30")},
                               {QStringLiteral("midi"), QStringLiteral("13:30")},
                               {QStringLiteral("soir"), QStringLiteral("16:00")}}},
                  {QStringLiteral("matchs_semaine"), 2},
                  {QStringLiteral("fois_jour"), 1},
                  {QStringLiteral("date_debut"), today}});
         }},
        // The first between two of the manager's teams, which he may start; the others
        // proposals to another user.
        {"POST", "/matches",
         [today](WalkPeer &peer, int n) {
             return peer.call("POST", QStringLiteral("/matches"),
                              {{QStringLiteral("id_equipe_domicile"), peer.playingTeams.first()},
                               {QStringLiteral("id_equipe_exterieur"),
                                n == 0 ? peer.playingTeams.at(1) : peer.made.at(QStringLiteral("other team")).first()},
                               {QStringLiteral("date_debut"), today},
                               {QStringLiteral("heure_debut"), QStringLiteral("15:00")},
                               {QStringLiteral("categorie"), heaviestText(1000, n)},
                               {QStringLiteral("genre"), heaviestText(1000, n)},
                               {QStringLiteral("lieu"), peer.made.at(QStringLiteral("field")).first()}});
         }},
        {"POST", "/matches/{id}/events",
         [first](WalkPeer &peer, int n) {
             const qint64 match = first(peer, "match");
             if (n == 0)
                 peer.call("POST", QStringLiteral("/matches/%1/start").arg(match));
             return peer.call("POST", QStringLiteral("/matches/%1/events").arg(match),
                              {{QStringLiteral("id_utilisateur"), peer.player},
                               {QStringLiteral("id_equipe"), peer.playingTeams.first()},
                               {QStringLiteral("jeu"), QStringLiteral("Buts Marqués")},
                               {QStringLiteral("temps"), QStringLiteral("%1:00").arg(10 + n)}});
         }},
        {"POST", "/matches/{id}/teams/{id}/selection/{id}",
         [](WalkPeer &peer, int n) {
             return peer.call("POST",
                              QStringLiteral("/matches/%1/teams/%2/selection/%3")
                                  .arg(peer.made.at(QStringLiteral("match")).at(n))
                                  .arg(peer.playingTeams.first())
                                  .arg(peer.player));
         }},
        {"POST", "/media", [first](WalkPeer &peer, int n) { return peer.uploadPhoto(first(peer, "match"), n); }},
        {"POST", "/media/{id}/like",
         [first](WalkPeer &peer, int n) {
             peer.asAccount(n);
             const Reply liked = peer.call("POST", QStringLiteral("/media/%1/like").arg(first(peer, "photo")));
             peer.asManager();
             return liked;
         }},
        {"POST", "/activities",
         [today, first](WalkPeer &peer, int n) {
             return peer.call("POST", QStringLiteral("/activities"),
                              {{QStringLiteral("titre"), heaviestText(1000, n)},
                               {QStringLiteral("contenu"), heaviestText(20000, n)},
                               {QStringLiteral("date"), today},
                               {QStringLiteral("heure"), QStringLiteral("18:30")},
                               {QStringLiteral("lieu"), heaviestText(150, n)},
                               {QStringLiteral("categorie"), heaviestText(1000, n)},
                               {QStringLiteral("genre"), heaviestText(1000, n)},
                               {QStringLiteral("id_equipe"), first(peer, "team")}});
         }},
        {"POST", "/activities/{id}/join",
         [first](WalkPeer &peer, int n) {
             peer.asAccount(n);
             const Reply joined = peer.call("POST", QStringLiteral("/activities/%1/join").arg(first(peer, "activity")));
             peer.asManager();
             return joined;
         }},
        {"POST", "/activities/{id}/tasks",
         [first](WalkPeer &peer, int n) {
             return peer.call("POST", QStringLiteral("/activities/%1/tasks").arg(first(peer, "activity")),
                              {{QStringLiteral("id_utilisateur"), peer.account(n)},
                               {QStringLiteral("tache"), heaviestText(1000, n)},
                               {QStringLiteral("id_equipe"), first(peer, "team")}});
         }},
        {"POST", "/conversations",
         [](WalkPeer &peer, int n) {
             return peer.call("POST", QStringLiteral("/conversations"),
                              {{QStringLiteral("sujet"), heaviestText(1000, n)},
                               {QStringLiteral("description"), heaviestText(1000, n)},
                               {QStringLiteral("type"), QStringLiteral("public")}});
         }},
        {"POST", "/conversations/{id}/users",
         [first](WalkPeer &peer, int n) {
             return peer.call("POST", QStringLiteral("/conversations/%1/users").arg(first(peer, "group")),
                              {{QStringLiteral("id_utilisateur"), peer.account(n)}});
         }},
        {"POST", "/conversations/{id}/join",
         [](WalkPeer &peer, int n) {
             peer.asAccount(n);
             const Reply joined = peer.call(
                 "POST", QStringLiteral("/conversations/%1/join").arg(peer.made.at(QStringLiteral("group")).at(1)));
             peer.asManager();
             return joined;
         }},
        {"POST", "/conversations/{id}/messages",
         [first](WalkPeer &peer, int n) {
             return peer.call("POST", QStringLiteral("/conversations/%1/messages").arg(first(peer, "group")),
                              {{QStringLiteral("message"), heaviestText(1000, n)}});
         }},
        {"POST", "/messages",
         [](WalkPeer &peer, int n) {
             return peer.call("POST", QStringLiteral("/messages"),
                              {{QStringLiteral("id_destinataire"), n == 0 ? peer.adminId : peer.account(n)},
                               {QStringLiteral("message"), heaviestText(1000, n)}});
         }},
        {"POST", "/news",
         [](WalkPeer &peer, int n) {
             return peer.call("POST", QStringLiteral("/news"), {{QStringLiteral("contenu"), heaviestText(20000, n)}});
         }},
        {"POST", "/news/{id}/comments",
         [first](WalkPeer &peer, int n) {
             return peer.call("POST", QStringLiteral("/news/%1/comments").arg(first(peer, "post")),
                              {{QStringLiteral("contenu"), heaviestText(20000, n)}});
         }},
        {"POST", "/news/{id}/like",
         [first](WalkPeer &peer, int n) {
             peer.asAccount(n);
             const Reply liked = peer.call("POST", QStringLiteral("/news/%1/like").arg(first(peer, "post")));
             peer.asManager();
             return liked;
         }},
        {"POST", "/follow",
         [](WalkPeer &peer, int n) {
             return peer.call("POST", QStringLiteral("/follow"),
                              {{QStringLiteral("tables"), QStringLiteral("equipes")},
                               {QStringLiteral("id_entre"), peer.made.at(QStringLiteral("team")).at(n)}});
         }},
        {"POST", "/plans",
         [](WalkPeer &peer, int n) {
             peer.asAdmin();
             const Reply plan = peer.call("POST", QStringLiteral("/plans"),
                                          {{QStringLiteral("nom"), heaviestText(100, n)},
                                           {QStringLiteral("prix"), 1000 + n},
                                           {QStringLiteral("description"), heaviestText(1000, n)},
                                           {QStringLiteral("statut"), 1}});
             peer.asManager();
             return plan;
         }},
    };
}

// What the n-th answer of a write made, under its kind; the kinds later writes refer to.
const QHash<QString, QString> madeKinds = {
    {QStringLiteral("POST /teams"), QStringLiteral("team")},
    {QStringLiteral("POST /fields"), QStringLiteral("field")},
    {QStringLiteral("POST /competitions"), QStringLiteral("competition")},
    {QStringLiteral("POST /matches"), QStringLiteral("match")},
    {QStringLiteral("POST /media"), QStringLiteral("photo")},
    {QStringLiteral("POST /activities"), QStringLiteral("activity")},
    {QStringLiteral("POST /conversations"), QStringLiteral("group")},
    {QStringLiteral("POST /news"), QStringLiteral("post")},
};

// The writes that add no record and no member, which the fill leaves out: sign-in and codes,
// passwords, settings, pictures, edits, status changes, reading marks.
const QSet<QString> writesAddingNothing = {
    QStringLiteral("POST /auth/login"),
    QStringLiteral("POST /auth/resend-otp"),
    QStringLiteral("POST /auth/verify-phone"),
    QStringLiteral("POST /auth/forgot-password"),
    QStringLiteral("POST /auth/reset-password"),
    QStringLiteral("POST /auth/logout"),
    QStringLiteral("POST /auth/change-password"),
    QStringLiteral("POST /auth/request-contact-change"),
    QStringLiteral("POST /auth/confirm-contact-change"),
    QStringLiteral("POST /users/{id}/change-password"),
    QStringLiteral("PUT /settings"),
    QStringLiteral("POST /users/{id}/avatar"),
    QStringLiteral("PUT /activities/{id}"),
    QStringLiteral("PUT /tasks/{id}/status"),
    QStringLiteral("PUT /activities/{id}/attendance"),
    QStringLiteral("PUT /admin/users/{id}/status"),
    QStringLiteral("PUT /admin/teams/{id}/status"),
    QStringLiteral("PUT /admin/fields/{id}/status"),
    QStringLiteral("PUT /admin/competitions/{id}/status"),
    QStringLiteral("POST /admin/admins"),
    QStringLiteral("PUT /competitions/{id}"),
    QStringLiteral("POST /competitions/{id}/photo"),
    QStringLiteral("PUT /conversations/{id}"),
    QStringLiteral("PUT /conversations/{id}/users/{id}"),
    QStringLiteral("POST /conversations/{id}/leave"),
    QStringLiteral("PUT /fields/{id}"),
    QStringLiteral("POST /fields/{id}/photo"),
    QStringLiteral("PUT /matches/{id}"),
    QStringLiteral("POST /matches/{id}/start"),
    QStringLiteral("POST /matches/{id}/pause"),
    QStringLiteral("POST /matches/{id}/resume"),
    QStringLiteral("POST /matches/{id}/end"),
    QStringLiteral("PUT /matches/{id}/events/{id}"),
    QStringLiteral("PUT /messages/with/{id}/read"),
    QStringLiteral("PUT /conversations/{id}/read"),
    QStringLiteral("PUT /news/{id}"),
    QStringLiteral("PUT /notifications/read-all"),
    QStringLiteral("PUT /notifications/{id}/read"),
    QStringLiteral("PUT /propositions/{id}"),
    QStringLiteral("PUT /plans/{id}"),
    QStringLiteral("POST /plans/{id}/image"),
    QStringLiteral("PUT /teams/{id}"),
    QStringLiteral("POST /teams/{id}/logo"),
};

// Signs up the accounts that write beside the demo manager, one a minute.
void signUpAccounts(WalkPeer &peer)
{
    for (int n = 0; n < signedUpAccounts; ++n) {
        peer.now = peer.now.addSecs(61);
        peer.token.clear();
        const Reply reply =
            peer.call("POST", QStringLiteral("/auth/register"),
                      {{QStringLiteral("nom"), heaviestText(100, n)},
                       {QStringLiteral("prenoms"), heaviestText(150, n)},
                       {QStringLiteral("email"), QStringLiteral("inscrit%1@kelza.test").arg(n)},
                       {QStringLiteral("telephone"), QStringLiteral("+22501%1").arg(n, 8, 10, QLatin1Char('0'))},
                       {QStringLiteral("pass"), QStringLiteral("Secret-2026")}});
        QCOMPARE(reply.status, 201);
        peer.accounts.append(idIn(reply, QStringLiteral("user")));
        peer.accountTokens.append(reply.object().value(QStringLiteral("token")).toString());
    }
    peer.asManager();
}

// The demo teams of the manager whose players a competition takes, a player of the first, an
// official, and a team of the administrator, to whom a match is a proposal.
void findDemoRecords(WalkPeer &peer)
{
    for (const QJsonObject &team : peer.records(QStringLiteral("teams"))) {
        const QString name = team.value(QStringLiteral("nom")).toString();
        const qint64 owner = team.value(QStringLiteral("id_utilisateur")).toInteger();
        if (owner == peer.managerId && name.contains(QStringLiteral("Seniors")))
            peer.playingTeams.append(recordId(team));
        else if (owner == peer.adminId && !peer.made.count(QStringLiteral("other team")))
            peer.made[QStringLiteral("other team")].append(recordId(team));
    }
    for (const QJsonObject &team : peer.records(QStringLiteral("teams"))) {
        if (team.value(QStringLiteral("id_utilisateur")).toInteger() == peer.managerId &&
            !peer.playingTeams.contains(recordId(team)))
            peer.playingTeams.append(recordId(team));
    }
    for (const QJsonObject &post : peer.records(QStringLiteral("positions"))) {
        const QString kind = post.value(QStringLiteral("type")).toString();
        if (!peer.player && kind == u"Joueurs" &&
            post.value(QStringLiteral("id_equipe")).toInteger() == peer.playingTeams.first())
            peer.player = post.value(QStringLiteral("id_utilisateur")).toInteger();
        if (!peer.official && post.value(QStringLiteral("poste")).toString() == u"Arbitre")
            peer.official = post.value(QStringLiteral("id_utilisateur")).toInteger();
    }
}

// Every table's records that the fill added, copied until they add so many bytes or records,
// each list inside them grown to so many items, as their accounts would go on writing once
// the rates let them: the clock moves a second a copy.
void copyNewRecords(WalkPeer &peer, const std::map<QString, QSet<qint64>> &before)
{
    RecordStore &store = peer.store();
    for (const QString &table : store.tables()) {
        const auto kept = before.find(table);
        QList<QJsonObject> added;
        for (const QJsonObject &record : store.all(table)) {
            if (kept == before.end() || !kept->second.contains(recordId(record)))
                added.append(record);
        }
        for (QJsonObject &record : added) {
            for (const QString &key : record.keys()) {
                QJsonArray items = record.value(key).toArray();
                if (items.isEmpty())
                    continue;
                while (items.size() < itemsPerInnerList)
                    items.append(items.last());
                record.insert(key, items);
            }
            store.replace(table, record);
        }
        qsizetype bytes = 0;
        for (qsizetype n = 0; !added.isEmpty() && bytes < copiedBytesPerTable && n < copiedRecordsPerTable; ++n) {
            QJsonObject copy = added.at(n % added.size());
            copy.remove(QStringLiteral("id"));
            const QString time = ServerContext::timestamp(peer.now.addSecs(n));
            for (const QString key : {QStringLiteral("created_at"), QStringLiteral("updated_at")}) {
                if (copy.contains(key))
                    copy.insert(key, time);
            }
            bytes += QJsonDocument(store.insert(table, copy)).toJson(QJsonDocument::Compact).size();
        }
    }
    peer.now = peer.now.addSecs(copiedRecordsPerTable);
}

// The ids to put in place of a path's "{id}" that follows `segment` ("teams", "with"...), for
// `readerId`: those of the fill's first and last records of the table of that name, and of
// one that names the reader.
QList<qint64> idsAfter(WalkPeer &peer, const QString &segment, qint64 readerId)
{
    static const QHash<QString, QString> tableOf = {{QStringLiteral("with"), QStringLiteral("users")},
                                                    {QStringLiteral("admin"), QStringLiteral("users")}};
    const QList<QJsonObject> records = peer.records(tableOf.value(segment, segment));
    QList<qint64> ids;
    auto add = [&ids](qint64 id) {
        if (id != 0 && !ids.contains(id))
            ids.append(id);
    };
    static const QHash<QString, QString> kindOf = {{QStringLiteral("teams"), QStringLiteral("team")},
                                                   {QStringLiteral("competitions"), QStringLiteral("competition")},
                                                   {QStringLiteral("matches"), QStringLiteral("match")},
                                                   {QStringLiteral("activities"), QStringLiteral("activity")},
                                                   {QStringLiteral("conversations"), QStringLiteral("group")},
                                                   {QStringLiteral("news"), QStringLiteral("post")},
                                                   {QStringLiteral("fields"), QStringLiteral("field")},
                                                   {QStringLiteral("media"), QStringLiteral("photo")}};
    if (const auto made = peer.made.find(kindOf.value(segment)); made != peer.made.end())
        add(made->second.first());
    if (segment == u"teams")
        add(peer.playingTeams.first());
    if (segment == u"users" || segment == u"with") {
        add(peer.account(0));
        add(peer.managerId);
    }
    if (!records.isEmpty()) {
        add(recordId(records.last()));
        add(recordId(records.first()));
    }
    for (const QJsonObject &record : records) {
        for (const char *key : {"id_utilisateur", "id_destinataire", "id_expediteur"}) {
            if (record.value(QLatin1String(key)).toInteger() == readerId) {
                add(recordId(record));
                return ids;
            }
        }
    }
    return ids;
}

// The paths of a route's pattern, each "{id}" in turn replaced by the ids that fit it.
QStringList pathsOf(WalkPeer &peer, const QString &pattern, qint64 readerId)
{
    QStringList paths{QString()};
    const QStringList segments = pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < segments.size(); ++i) {
        QStringList next;
        const QStringList values = segments.at(i) == u"{id}" ? [&] {
            QStringList texts;
            for (const qint64 id : idsAfter(peer, segments.value(i - 1), readerId))
                texts.append(QString::number(id));
            return texts;
        }()
                                                              : QStringList{segments.at(i)};
        for (const QString &path : std::as_const(paths)) {
            for (const QString &value : values)
                next.append(path + QLatin1Char('/') + value);
        }
        paths = next;
    }
    return paths;
}

} // namespace

// Every route of the server's route table, read over a store that every write route has
// filled.
class TestDevServerRouteWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The store is filled through every write route that adds a record or a member, with the
    // longest texts, by the demo manager and accounts that signed up, a few times each; then
    // those records are copied, and the lists inside them grown, through the store, as the
    // same accounts would go on doing as fast as the rates let them over a clock moved forward
    // as far as needed (sent one by one, the same writes would take many minutes). Every GET
    // route is then read as two other users, the administrator and an account that signed
    // up, with the ids of what was written: each answer keeps the bounds of every answer
    // (under 1 MB, no list holding fewer items than it has room for), and each route answers
    // at least once.
    void everyRouteAnswersWithinTheBounds()
    {
        WalkPeer peer;
        std::map<QString, QSet<qint64>> before;
        for (const QString &table : peer.store().tables()) {
            for (const QJsonObject &record : peer.records(table))
                before[table].insert(recordId(record));
        }
        signUpAccounts(peer);
        findDemoRecords(peer);
        QVERIFY(peer.player && peer.official && peer.playingTeams.size() >= writesPerRoute &&
                peer.made.count(QStringLiteral("other team")));

        QSet<QString> filled;
        for (const Write &write : writes()) {
            const QString route = routeName(write.method, write.pattern);
            for (int n = 0; n < writesPerRoute; ++n) {
                peer.now = peer.now.addSecs(61);
                peer.asManager();
                const Reply reply = write.send(peer, n);
                QVERIFY2(reply.status / 100 == 2,
                         qPrintable(route + QStringLiteral(": ") + QString::fromUtf8(reply.body)));
                if (madeKinds.contains(route))
                    peer.made[madeKinds.value(route)].append(idIn(reply));
            }
            filled.insert(route);
        }
        peer.asManager();
        QStringList forgotten;
        for (const RouteDeclaration &route : peer.routes()) {
            const QString name = routeName(route.method, route.pattern);
            if ((route.method == "POST" || route.method == "PUT") && name != u"POST /auth/register" &&
                !filled.contains(name) && !writesAddingNothing.contains(name))
                forgotten.append(name);
        }
        QVERIFY2(forgotten.isEmpty(),
                 qPrintable(QStringLiteral("writes the fill does not know: ") + forgotten.join(", ")));
        copyNewRecords(peer, before);

        const QDate today = QDate::currentDate();
        const QStringList needs = {
            QStringLiteral("from=%1&to=%2")
                .arg(today.addDays(-40).toString(Qt::ISODate), today.addDays(40).toString(Qt::ISODate)),
            QStringLiteral("lat=5.3&lng=-4.0&radius_km=100"),
            QStringLiteral("tables=equipes&id_entre=%1").arg(peer.made.at(QStringLiteral("team")).first()),
        };
        qsizetype largest = 0;
        QString largestPath;
        QSet<QString> answered;
        QStringList faults;
        for (const bool asAdmin : {true, false}) {
            if (asAdmin)
                peer.asAdmin();
            else
                peer.asAccount(1);
            const qint64 readerId = asAdmin ? peer.adminId : peer.account(1);
            for (const RouteDeclaration &route : peer.routes()) {
                if (route.method != "GET")
                    continue;
                for (const QString &path : pathsOf(peer, route.pattern, readerId)) {
                    QStringList queries{QString()};
                    for (qsizetype q = 0; q < queries.size(); ++q) {
                        const QString read = queries.at(q).isEmpty() ? path : path + QLatin1Char('?') + queries.at(q);
                        const Reply reply = peer.call("GET", read);
                        if (reply.status / 100 == 2)
                            answered.insert(route.pattern);
                        if (reply.body.size() > largest) {
                            largest = reply.body.size();
                            largestPath = read;
                        }
                        for (const QString &fault : AnswerChecks::faults(reply.body))
                            faults.append(read + QStringLiteral(": ") + fault);
                        // A route that asks for its parameters gets them; a page is also read
                        // a hundred at a time, and searched.
                        if (q == 0 && reply.status == 422)
                            queries.append(needs);
                        if (q == 0 && reply.object().contains(QStringLiteral("per_page")))
                            queries.append({QStringLiteral("per_page=100"),
                                            QStringLiteral("per_page=100&search=") + QString(heaviestCharacter)});
                    }
                }
            }
        }
        qInfo("largest answer: %lld bytes (%s)", qlonglong(largest), qPrintable(largestPath));

        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QStringList silent;
        for (const RouteDeclaration &route : peer.routes()) {
            if (route.method == "GET" && !answered.contains(route.pattern))
                silent.append(route.pattern);
        }
        QVERIFY2(silent.isEmpty(), qPrintable(QStringLiteral("never answered: ") + silent.join(", ")));
        QVERIFY(largest > answerBounds.answerBytes - answerBounds.itemBytes);
    }
};

KELZA_TEST_GUILESS_MAIN(TestDevServerRouteWalk)
#include "tst_dev_server_route_walk.moc"
