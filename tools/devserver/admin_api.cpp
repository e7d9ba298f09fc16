#include "admin_api.h"

#include "competitions.h"
#include "json_fields.h"
#include "matches.h"
#include "paging.h"
#include "store_tables.h"
#include "users.h"

#include <QCollator>
#include <QDate>
#include <QJsonArray>
#include <QLocale>

#include <algorithm>
#include <functional>

namespace kelza::devserver {

namespace {

const QString signInTokensTable = QStringLiteral("tokens");

HttpResponse adminsOnly()
{
    return HttpResponse::message(403, QStringLiteral("Accès réservé aux administrateurs."));
}

QString adminQueryText(const ApiCall &call, const char *key)
{
    return call.request.query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
}

int adminQueryNumber(const ApiCall &call, const char *key, int fallback, int lowest, int highest)
{
    bool ok = false;
    const int number = adminQueryText(call, key).trimmed().toInt(&ok);
    return ok && number >= lowest ? std::min(number, highest) : fallback;
}

bool adminDescending(const ApiCall &call)
{
    return adminQueryText(call, "order").compare(QStringLiteral("desc"), Qt::CaseInsensitive) == 0;
}

// Whether `search` (already trimmed) is empty or found in one of the texts, in any case.
bool adminMatchesSearch(const QString &search, const QStringList &texts)
{
    if (search.isEmpty())
        return true;
    return std::any_of(texts.begin(), texts.end(),
                       [&search](const QString &text) { return text.contains(search, Qt::CaseInsensitive); });
}

QString adminTextOf(const QJsonObject &object, const QString &key)
{
    return object.value(key).toString();
}

int adminCompareTexts(const QString &a, const QString &b)
{
    static const QCollator collator = [] {
        QCollator french{QLocale(QLocale::French, QLocale::France)};
        french.setCaseSensitivity(Qt::CaseInsensitive);
        return french;
    }();
    return collator.compare(a, b);
}

// One page of `rows`: {"data", "current_page", "last_page", "per_page", "total"}.
HttpResponse adminPageOf(const QList<QJsonObject> &rows, const ApiCall &call, int defaultPerPage)
{
    const int perPage = adminQueryNumber(call, "per_page", defaultPerPage, 1, AdminApi::maxPerPage);
    QJsonArray items;
    for (const QJsonObject &row : rows)
        items.append(row);
    return HttpResponse::json(200, itemsPage(items, requestedPage(call.request.query), perPage));
}

// Rows sorted by the text under `key` (then by id), in the order the call asks.
void adminSortByText(QList<QJsonObject> &rows, const QString &key, bool reversed)
{
    std::stable_sort(rows.begin(), rows.end(), [&key, reversed](const QJsonObject &a, const QJsonObject &b) {
        int order = adminCompareTexts(adminTextOf(a, key), adminTextOf(b, key));
        if (order == 0)
            order = recordId(a) < recordId(b) ? -1 : (recordId(a) > recordId(b) ? 1 : 0);
        return reversed ? order > 0 : order < 0;
    });
}

// The owner a record names, as the account is now: {"id", "nom", "prenoms", "avatar"}; null for
// a record without owner or whose owner's account is gone.
QJsonValue adminOwnerOf(const RecordStore &store, const QJsonObject &record)
{
    const QJsonValue owner = record.value(QStringLiteral("owner"));
    if (!owner.isObject())
        return QJsonValue::Null;
    const auto account = store.find(users::table, intOf(owner.toObject(), QStringLiteral("id")));
    return account ? QJsonValue(users::personRef(*account)) : QJsonValue(QJsonValue::Null);
}

// The value under `key`, null when the object has none.
QJsonValue adminValueOrNull(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isUndefined() ? QJsonValue(QJsonValue::Null) : value;
}

// A status code in the body within [0, highest]; none otherwise.
std::optional<int> adminBodyStatus(const QJsonObject &body, int highest)
{
    const QJsonValue value = body.value(QStringLiteral("statut"));
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != std::floor(number) || number < 0 || number > highest)
        return std::nullopt;
    return int(number);
}

HttpResponse adminInvalidStatus(int highest)
{
    return HttpResponse::validation(QStringLiteral("statut"),
                                    QStringLiteral("Le statut doit être un entier de 0 à %1.").arg(highest));
}

} // namespace

RouteHandler AdminApi::adminOnly(std::function<HttpResponse(const ApiCall &)> handler)
{
    return [handler = std::move(handler)](const ApiCall &call) {
        if (!users::isAdmin(call.user))
            return adminsOnly();
        return handler(call);
    };
}

void AdminApi::registerRoutes(Router &router)
{
    router.add("GET", QStringLiteral("/admin/users"), Access::SignedIn,
               adminOnly([this](const ApiCall &call) { return users(call); }));
    router.add("GET", QStringLiteral("/admin/teams"), Access::SignedIn,
               adminOnly([this](const ApiCall &call) { return teams(call); }));
    router.add("GET", QStringLiteral("/admin/fields"), Access::SignedIn,
               adminOnly([this](const ApiCall &call) { return fields(call); }));
    router.add("GET", QStringLiteral("/admin/competitions"), Access::SignedIn,
               adminOnly([this](const ApiCall &call) { return competitions(call); }));
    router.add("PUT", QStringLiteral("/admin/users/{id}/status"), Access::SignedIn,
               adminOnly([this](const ApiCall &call) { return userStatus(call); }));
    router.add("PUT", QStringLiteral("/admin/teams/{id}/status"), Access::SignedIn,
               adminOnly([this](const ApiCall &call) {
                   return recordStatus(call, tables::teams, QStringLiteral("Équipe introuvable."));
               }));
    router.add("PUT", QStringLiteral("/admin/fields/{id}/status"), Access::SignedIn,
               adminOnly([this](const ApiCall &call) {
                   return recordStatus(call, tables::fields, QStringLiteral("Terrain introuvable."));
               }));
    router.add("PUT", QStringLiteral("/admin/competitions/{id}/status"), Access::SignedIn,
               adminOnly([this](const ApiCall &call) {
                   return recordStatus(call, competitions::table, QStringLiteral("Compétition introuvable."));
               }));
    router.add("POST", QStringLiteral("/admin/admins"), Access::SignedIn,
               adminOnly([this](const ApiCall &call) { return grantAdmin(call); }));
    router.add("DELETE", QStringLiteral("/admin/admins/{id}"), Access::SignedIn,
               adminOnly([this](const ApiCall &call) { return revokeAdmin(call); }));
}

QJsonObject AdminApi::userRow(const QJsonObject &user) const
{
    const qint64 id = recordId(user);
    std::optional<QJsonObject> membership;
    for (const QJsonObject &position : m_context.store.all(tables::positions)) {
        if (intOf(position, QStringLiteral("id_utilisateur")) == id &&
            (!membership || recordId(position) < recordId(*membership)))
            membership = position;
    }
    QJsonValue team = QJsonValue::Null;
    QJsonValue teamId = QJsonValue::Null;
    if (membership) {
        teamId = membership->value(QStringLiteral("id_equipe"));
        if (const auto stored = m_context.store.find(tables::teams, teamId.toInteger()))
            team = stored->value(QStringLiteral("nom"));
    }
    QJsonValue age = QJsonValue::Null;
    const QDate born = QDate::fromString(adminTextOf(user, QStringLiteral("date_de_naissance")), Qt::ISODate);
    if (born.isValid()) {
        const QDate today = m_context.now().date();
        int years = today.year() - born.year();
        if (today < born.addYears(years))
            --years;
        age = years;
    }
    const QString created = adminTextOf(user, QStringLiteral("created_at"));
    // The first membership's post and category, null when it has none.
    const QJsonObject held = membership.value_or(QJsonObject());
    return {{QStringLiteral("id"), id},
            {QStringLiteral("nom"), user.value(QStringLiteral("nom"))},
            {QStringLiteral("prenoms"), user.value(QStringLiteral("prenoms"))},
            {QStringLiteral("email"), user.value(QStringLiteral("email"))},
            {QStringLiteral("telephone"), user.value(QStringLiteral("telephone"))},
            {QStringLiteral("avatar"), user.value(QStringLiteral("avatar"))},
            {QStringLiteral("genre"), user.value(QStringLiteral("genre"))},
            {QStringLiteral("statut"), user.value(QStringLiteral("statut"))},
            {QStringLiteral("is_blocked"), user.value(QStringLiteral("is_blocked")).toBool()},
            {QStringLiteral("is_admin"), user.value(QStringLiteral("is_admin")).toBool()},
            {QStringLiteral("poste"), adminValueOrNull(held, QStringLiteral("poste"))},
            {QStringLiteral("categorie"), adminValueOrNull(held, QStringLiteral("categorie"))},
            {QStringLiteral("equipe"), team},
            {QStringLiteral("id_equipe"), teamId},
            {QStringLiteral("age"), age},
            {QStringLiteral("date_inscription"), created.isEmpty() ? QJsonValue::Null : QJsonValue(created.left(10))}};
}

HttpResponse AdminApi::users(const ApiCall &call) const
{
    const QString search = adminQueryText(call, "search").trimmed();
    const QString genre = adminQueryText(call, "genre");
    const QString poste = adminQueryText(call, "poste");
    const QString categorie = adminQueryText(call, "categorie");
    QList<QJsonObject> rows;
    for (const QJsonObject &user : m_context.store.all(users::table)) {
        const QJsonObject row = userRow(user);
        const QString nom = adminTextOf(row, QStringLiteral("nom"));
        const QString prenoms = adminTextOf(row, QStringLiteral("prenoms"));
        if (!adminMatchesSearch(
                search, {nom + u' ' + prenoms, prenoms + u' ' + nom, adminTextOf(row, QStringLiteral("email"))}))
            continue;
        if ((!genre.isEmpty() && adminTextOf(row, QStringLiteral("genre")).compare(genre, Qt::CaseInsensitive) != 0) ||
            (!poste.isEmpty() && adminTextOf(row, QStringLiteral("poste")) != poste) ||
            (!categorie.isEmpty() && adminTextOf(row, QStringLiteral("categorie")) != categorie))
            continue;
        rows.append(row);
    }
    const bool reversed = adminDescending(call);
    // By name (family name, then given names); or by age, the users without one last either way.
    std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject &a, const QJsonObject &b) {
        const int order =
            adminCompareTexts(adminTextOf(a, QStringLiteral("nom")) + u' ' + adminTextOf(a, QStringLiteral("prenoms")),
                              adminTextOf(b, QStringLiteral("nom")) + u' ' + adminTextOf(b, QStringLiteral("prenoms")));
        return order != 0 ? order < 0 : recordId(a) < recordId(b);
    });
    if (adminQueryText(call, "sort") == u"age") {
        std::stable_sort(rows.begin(), rows.end(), [reversed](const QJsonObject &a, const QJsonObject &b) {
            const QJsonValue ageA = a.value(QStringLiteral("age"));
            const QJsonValue ageB = b.value(QStringLiteral("age"));
            if (ageA.isNull() || ageB.isNull())
                return !ageA.isNull() && ageB.isNull();
            return reversed ? ageA.toInteger() > ageB.toInteger() : ageA.toInteger() < ageB.toInteger();
        });
    } else if (reversed) {
        std::reverse(rows.begin(), rows.end());
    }
    return adminPageOf(rows, call, 15);
}

HttpResponse AdminApi::teams(const ApiCall &call) const
{
    const QString search = adminQueryText(call, "search").trimmed();
    const QList<QJsonObject> positions = m_context.store.all(tables::positions);
    QList<QJsonObject> rows;
    for (const QJsonObject &team : m_context.store.all(tables::teams)) {
        if (!adminMatchesSearch(search,
                                {adminTextOf(team, QStringLiteral("nom")), adminTextOf(team, QStringLiteral("lieu"))}))
            continue;
        const qint64 id = recordId(team);
        const auto members = std::count_if(positions.begin(), positions.end(), [id](const QJsonObject &position) {
            return intOf(position, QStringLiteral("id_equipe")) == id;
        });
        rows.append({{QStringLiteral("id"), id},
                     {QStringLiteral("nom"), team.value(QStringLiteral("nom"))},
                     {QStringLiteral("lieu"), team.value(QStringLiteral("lieu"))},
                     {QStringLiteral("logo"), team.value(QStringLiteral("logo"))},
                     {QStringLiteral("statut"), team.value(QStringLiteral("statut"))},
                     {QStringLiteral("members_count"), qint64(members)},
                     {QStringLiteral("owner"), adminOwnerOf(m_context.store, team)}});
    }
    adminSortByText(rows, QStringLiteral("nom"), adminDescending(call));
    return adminPageOf(rows, call, 15);
}

HttpResponse AdminApi::fields(const ApiCall &call) const
{
    const QString search = adminQueryText(call, "search").trimmed();
    QList<QJsonObject> rows;
    for (const QJsonObject &field : m_context.store.all(tables::fields)) {
        if (!adminMatchesSearch(
                search,
                {adminTextOf(field, QStringLiteral("nom_terrain")), adminTextOf(field, QStringLiteral("lieu"))}))
            continue;
        rows.append({{QStringLiteral("id"), recordId(field)},
                     {QStringLiteral("nom_terrain"), field.value(QStringLiteral("nom_terrain"))},
                     {QStringLiteral("lieu"), field.value(QStringLiteral("lieu"))},
                     {QStringLiteral("latitude"), field.value(QStringLiteral("latitude"))},
                     {QStringLiteral("longitude"), field.value(QStringLiteral("longitude"))},
                     {QStringLiteral("photo"), field.value(QStringLiteral("photo"))},
                     {QStringLiteral("statut"), field.value(QStringLiteral("statut"))},
                     {QStringLiteral("owner"), adminOwnerOf(m_context.store, field)}});
    }
    adminSortByText(rows, QStringLiteral("nom_terrain"), adminDescending(call));
    return adminPageOf(rows, call, 12);
}

QJsonObject AdminApi::competitionRow(const QJsonObject &competition) const
{
    const qint64 id = recordId(competition);
    qint64 played = 0;
    qint64 finished = 0;
    for (const QJsonObject &match : m_context.store.all(matches::table)) {
        if (intOf(match, QStringLiteral("id_competition")) != id)
            continue;
        ++played;
        if (intOf(match, QStringLiteral("statut")) == 3)
            ++finished;
    }
    const QJsonArray venues = competition.value(QStringLiteral("fields")).toArray();
    const QJsonValue venue = venues.isEmpty() ? QJsonValue(QJsonValue::Null)
                                              : venues.first().toObject().value(QStringLiteral("nom_terrain"));
    return {{QStringLiteral("id"), id},
            {QStringLiteral("nom"), competition.value(QStringLiteral("nom"))},
            {QStringLiteral("description"), competition.value(QStringLiteral("description"))},
            {QStringLiteral("categorie"), competition.value(QStringLiteral("categorie"))},
            {QStringLiteral("genre"), competition.value(QStringLiteral("genre"))},
            {QStringLiteral("saison"), competition.value(QStringLiteral("saison"))},
            {QStringLiteral("date_debut"), competition.value(QStringLiteral("date_debut"))},
            {QStringLiteral("heure_debut"), competition.value(QStringLiteral("heure_debut"))},
            {QStringLiteral("statut"), competition.value(QStringLiteral("statut"))},
            {QStringLiteral("photo"), competition.value(QStringLiteral("photo"))},
            {QStringLiteral("progression"), played ? qRound(finished * 1000.0 / played) / 10.0 : 0.0},
            {QStringLiteral("nom_terrain"), venue},
            {QStringLiteral("matches_count"), played},
            {QStringLiteral("matches_finished_count"), finished},
            {QStringLiteral("owner"), adminOwnerOf(m_context.store, competition)}};
}

HttpResponse AdminApi::competitions(const ApiCall &call) const
{
    const QString search = adminQueryText(call, "search").trimmed();
    bool filtered = false;
    const int statut = adminQueryText(call, "statut").toInt(&filtered);
    const QString categorie = adminQueryText(call, "categorie");
    const QString genre = adminQueryText(call, "genre");
    QList<QJsonObject> rows;
    for (const QJsonObject &competition : m_context.store.all(competitions::table)) {
        if (!adminMatchesSearch(search, {adminTextOf(competition, QStringLiteral("nom"))}) ||
            (filtered && intOf(competition, QStringLiteral("statut")) != statut) ||
            (!categorie.isEmpty() && adminTextOf(competition, QStringLiteral("categorie")) != categorie) ||
            (!genre.isEmpty() && adminTextOf(competition, QStringLiteral("genre")) != genre))
            continue;
        rows.append(competitionRow(competition));
    }
    adminSortByText(rows, QStringLiteral("nom"), adminDescending(call));
    return adminPageOf(rows, call, 6);
}

HttpResponse AdminApi::userStatus(const ApiCall &call)
{
    auto user = m_context.store.find(users::table, call.ids.first());
    if (!user)
        return HttpResponse::message(404, QStringLiteral("Utilisateur introuvable."));
    const QJsonObject body = call.body();
    if (!body.contains(QStringLiteral("statut")) && !body.contains(QStringLiteral("is_blocked")))
        return HttpResponse::validation(QStringLiteral("statut"), QStringLiteral("Le statut est requis."));
    if (body.contains(QStringLiteral("statut"))) {
        const std::optional<int> statut = adminBodyStatus(body, 7);
        if (!statut)
            return adminInvalidStatus(7);
        user->insert(QStringLiteral("statut"), *statut);
    }
    if (body.contains(QStringLiteral("is_blocked"))) {
        const QJsonValue blocked = body.value(QStringLiteral("is_blocked"));
        if (!blocked.isBool())
            return HttpResponse::validation(QStringLiteral("is_blocked"),
                                            QStringLiteral("Le blocage doit être vrai ou faux."));
        if (blocked.toBool() && users::isLastActiveAdmin(m_context.store, *user))
            return HttpResponse::message(422, QStringLiteral("Impossible de bloquer le dernier administrateur."));
        user->insert(QStringLiteral("is_blocked"), blocked.toBool());
        if (blocked.toBool()) {
            // A blocked account is signed out everywhere.
            const qint64 id = recordId(*user);
            m_context.store.removeIf(signInTokensTable, [id](const QJsonObject &row) {
                return row.value(QStringLiteral("user_id")).toInteger() == id;
            });
        }
    }
    user->insert(QStringLiteral("updated_at"), m_context.nowText());
    m_context.store.replace(users::table, *user);
    return HttpResponse::json(200, userRow(*user));
}

HttpResponse AdminApi::recordStatus(const ApiCall &call, const QString &table, const QString &notFound)
{
    auto record = m_context.store.find(table, call.ids.first());
    if (!record)
        return HttpResponse::message(404, notFound);
    const std::optional<int> statut = adminBodyStatus(call.body(), 3);
    if (!statut)
        return adminInvalidStatus(3);
    record->insert(QStringLiteral("statut"), *statut);
    record->insert(QStringLiteral("updated_at"), m_context.nowText());
    m_context.store.replace(table, *record);
    return HttpResponse::json(200, *record);
}

HttpResponse AdminApi::grantAdmin(const ApiCall &call)
{
    const QJsonValue id = call.body().value(QStringLiteral("id_utilisateur"));
    auto user = id.isDouble() ? m_context.store.find(users::table, id.toInteger()) : std::nullopt;
    if (!user)
        return HttpResponse::validation(QStringLiteral("id_utilisateur"), QStringLiteral("Utilisateur introuvable."));
    user->insert(QStringLiteral("is_admin"), true);
    user->insert(QStringLiteral("updated_at"), m_context.nowText());
    m_context.store.replace(users::table, *user);
    return HttpResponse::json(200, userRow(*user));
}

HttpResponse AdminApi::revokeAdmin(const ApiCall &call)
{
    auto user = m_context.store.find(users::table, call.ids.first());
    if (!user)
        return HttpResponse::message(404, QStringLiteral("Utilisateur introuvable."));
    if (users::isLastActiveAdmin(m_context.store, *user))
        return HttpResponse::message(422, QStringLiteral("Impossible de retirer le dernier administrateur."));
    user->insert(QStringLiteral("is_admin"), false);
    user->insert(QStringLiteral("updated_at"), m_context.nowText());
    m_context.store.replace(users::table, *user);
    return HttpResponse::json(200, userRow(*user));
}

} // namespace kelza::devserver
