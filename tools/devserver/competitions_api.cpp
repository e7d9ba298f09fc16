#include "competitions_api.h"

#include "competitions.h"
#include "fixtures.h"
#include "follow_api.h"
#include "json_fields.h"
#include "matches.h"
#include "page_text.h"
#include "paging.h"
#include "store_tables.h"
#include "upload_parts.h"
#include "users.h"

#include <QJsonArray>
#include <QTime>

#include <variant>

namespace kelza::devserver {

namespace {

HttpResponse organiserOnly()
{
    return HttpResponse::message(403, QStringLiteral("Seul l'organisateur de la compétition peut faire cela."));
}

// The texts the competition form writes, in its order.
const QStringList detailKeys = {QStringLiteral("nom"),   QStringLiteral("description"), QStringLiteral("categorie"),
                                QStringLiteral("genre"), QStringLiteral("date_debut"),  QStringLiteral("heure_debut"),
                                QStringLiteral("saison")};

// Checks the form's values present in `body` and writes them into `competition`: a
// text trimmed, an empty text or null as null; the name required; the date "YYYY-MM-DD",
// the time "HH:MM" (seconds dropped), the gender "Masculin" or "Féminin". The refusal
// when a value is wrong.
std::optional<HttpResponse> applyDetails(const QJsonObject &body, QJsonObject &competition)
{
    for (const QString &key : detailKeys) {
        if (!body.contains(key))
            continue;
        const QJsonValue value = body.value(key);
        if (!value.isNull() && !value.isString())
            return HttpResponse::validation(key, QStringLiteral("Ce champ doit être un texte."));
        QString text = value.toString().trimmed();
        if (key == QLatin1String("nom") && text.isEmpty())
            return HttpResponse::validation(key, QStringLiteral("Le nom de la compétition est requis."));
        if (key == QLatin1String("date_debut") && !text.isEmpty() &&
            (text.size() != 10 || !QDate::fromString(text, Qt::ISODate).isValid()))
            return HttpResponse::validation(key, QStringLiteral("La date de début doit être au format AAAA-MM-JJ."));
        if (key == QLatin1String("heure_debut") && !text.isEmpty()) {
            QTime time = QTime::fromString(text, QStringLiteral("HH:mm"));
            if (!time.isValid())
                time = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
            if (!time.isValid())
                return HttpResponse::validation(key, QStringLiteral("L'heure de début doit être au format HH:MM."));
            text = time.toString(QStringLiteral("HH:mm"));
        }
        if (key == QLatin1String("genre") && !text.isEmpty() && text != QLatin1String("Masculin") &&
            text != QStringLiteral("Féminin"))
            return HttpResponse::validation(key, QStringLiteral("Le genre doit être Masculin ou Féminin."));
        competition.insert(key, text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text));
    }
    return std::nullopt;
}

// The list's filters, read from its query: "statut", "categorie", "genre", "nom" (part of the
// name, any case) and "mine" (the signed-in user's own).
struct CompetitionFilters
{
    CompetitionFilters(const QUrlQuery &query, const QJsonObject &user)
    {
        auto asked = [&query](const char *key) {
            return query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded).trimmed();
        };
        status = asked("statut").toInt(&statusAsked);
        category = asked("categorie");
        genre = asked("genre");
        name = asked("nom");
        mineOnly = asked("mine") == QLatin1String("1");
        userId = intOf(user, QStringLiteral("id"));
    }

    // Whether the competition passes them.
    bool pass(const QJsonObject &competition) const
    {
        if (statusAsked && competition.value(QStringLiteral("statut")).toInt() != status)
            return false;
        if (!category.isEmpty() && competition.value(QStringLiteral("categorie")).toString() != category)
            return false;
        if (!genre.isEmpty() && competition.value(QStringLiteral("genre")).toString() != genre)
            return false;
        if (!name.isEmpty() && !competition.value(QStringLiteral("nom")).toString().contains(name, Qt::CaseInsensitive))
            return false;
        return !mineOnly || intOf(competition, QStringLiteral("id_utilisateur")) == userId;
    }

    bool statusAsked = false;
    int status = 0;
    QString category;
    QString genre;
    QString name;
    bool mineOnly = false;
    qint64 userId = 0;
};

// What a match carries of each team.
QJsonObject matchTeam(const QJsonObject &team)
{
    return {{QStringLiteral("id"), team.value(QStringLiteral("id"))},
            {QStringLiteral("nom"), team.value(QStringLiteral("nom"))},
            {QStringLiteral("logo"), team.value(QStringLiteral("logo"))},
            {QStringLiteral("lieu"), team.value(QStringLiteral("lieu"))}};
}

// The pairs of teams the competition's matches already hold.
QList<std::pair<qint64, qint64>> pairsOf(const QList<QJsonObject> &matches)
{
    QList<std::pair<qint64, qint64>> pairs;
    for (const QJsonObject &match : matches)
        pairs.append(
            {intOf(match, QStringLiteral("id_equipe_domicile")), intOf(match, QStringLiteral("id_equipe_exterieur"))});
    return pairs;
}

HttpResponse fixturesTooLate()
{
    return HttpResponse::validation(
        QStringLiteral("date_debut"),
        QStringLiteral("Les matchs doivent se jouer au plus tard le %1 : choisissez une date de début plus proche.")
            .arg(fixtures::lastFixtureDay().toString(QStringLiteral("dd/MM/yyyy"))));
}

// The request's constraints, or the refusal of the first wrong value.
std::variant<fixtures::Constraints, HttpResponse> constraintsOf(const QJsonObject &body)
{
    fixtures::Constraints constraints;
    QStringList names;
    for (const QJsonValue &day : body.value(QStringLiteral("jours_ouvrables")).toArray())
        names.append(day.toString());
    const auto weekdays = fixtures::weekdaysOf(names);
    if (!weekdays || weekdays->isEmpty())
        return HttpResponse::validation(
            QStringLiteral("jours_ouvrables"),
            QStringLiteral("Choisissez au moins un jour de la semaine (Lundi à Dimanche)."));
    constraints.weekdays = *weekdays;
    const QJsonObject hours = body.value(QStringLiteral("heures_preferables")).toObject();
    for (const char *key : {"matin", "midi", "soir"}) {
        const QTime time = QTime::fromString(hours.value(QLatin1String(key)).toString(), QStringLiteral("HH:mm"));
        if (!time.isValid())
            return HttpResponse::validation(QStringLiteral("heures_preferables"),
                                            QStringLiteral("Les heures doivent être au format HH:MM."));
        constraints.times.append(time.toString(QStringLiteral("HH:mm")));
    }
    constraints.perWeek = body.value(QStringLiteral("matchs_semaine")).toInt();
    if (constraints.perWeek < 1)
        return HttpResponse::validation(QStringLiteral("matchs_semaine"),
                                        QStringLiteral("Le nombre de matchs par semaine doit être d'au moins 1."));
    constraints.perDay = body.value(QStringLiteral("fois_jour")).toInt();
    if (constraints.perDay < 1)
        return HttpResponse::validation(QStringLiteral("fois_jour"),
                                        QStringLiteral("Le nombre de matchs par jour doit être d'au moins 1."));
    const QString start = body.value(QStringLiteral("date_debut")).toString();
    constraints.start = QDate::fromString(start, Qt::ISODate);
    if (start.size() != 10 || !constraints.start.isValid())
        return HttpResponse::validation(QStringLiteral("date_debut"),
                                        QStringLiteral("La date de début doit être au format AAAA-MM-JJ."));
    if (constraints.start > fixtures::lastFixtureDay())
        return fixturesTooLate();
    return constraints;
}

} // namespace

RouteHandler CompetitionsApi::managing(HttpResponse (CompetitionsApi::*handler)(const ApiCall &, QJsonObject))
{
    return [this, handler](const ApiCall &call) {
        const auto competition = m_context.store.find(competitions::table, call.ids.first());
        if (!competition)
            return competitions::notFound();
        if (!competitions::mayManage(*competition, call.user))
            return organiserOnly();
        return (this->*handler)(call, *competition);
    };
}

void CompetitionsApi::registerRoutes(Router &router)
{
    router.add("GET", QStringLiteral("/competitions"), Access::SignedIn,
               [this](const ApiCall &call) { return list(call); });
    router.add("POST", QStringLiteral("/competitions"), Access::SignedIn,
               [this](const ApiCall &call) { return create(call); });
    router.add("PUT", QStringLiteral("/competitions/{id}"), Access::SignedIn, managing(&CompetitionsApi::update));
    router.add("DELETE", QStringLiteral("/competitions/{id}"), Access::SignedIn, managing(&CompetitionsApi::remove));
    router.add("POST", QStringLiteral("/competitions/{id}/photo"), Access::SignedIn,
               managing(&CompetitionsApi::uploadCover));
    router.add("GET", QStringLiteral("/competitions/{id}/overview"), Access::SignedIn,
               [this](const ApiCall &call) { return overview(call); });
    router.add("POST", QStringLiteral("/competitions/{id}/register"), Access::SignedIn,
               [this](const ApiCall &call) { return registerTeam(call); });
    router.add("DELETE", QStringLiteral("/competitions/{id}/matches"), Access::SignedIn,
               managing(&CompetitionsApi::clearMatches));
    router.add("POST", QStringLiteral("/competitions/{id}/generate-fixtures"), Access::SignedIn,
               managing(&CompetitionsApi::generateFixtures));
    router.add("GET", QStringLiteral("/standings"), Access::SignedIn,
               [this](const ApiCall &call) { return standings(call); });
}

HttpResponse CompetitionsApi::list(const ApiCall &call) const
{
    const QUrlQuery &query = call.request.query;
    const QList<QJsonObject> rows = m_context.store.all(competitions::table);
    QList<QJsonObject> listed;
    QList<qsizetype> positions;
    QList<ChangeKey> keys;
    const CompetitionFilters filters(query, call.user);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (filters.pass(rows.at(i))) {
            listed.append(rows.at(i));
            positions.append(i);
            keys.append(m_changeKeys.at(m_context.store, competitions::table, i, rows.at(i)));
        }
    }
    const PageRequest request = pageRequest(query, m_perPage, maxPerPage);
    const std::optional<PageSlice> slice = pageSlice(keys, query, request.perPage, request.order);
    if (!slice) {
        return HttpResponse::validation(QStringLiteral("updated_since"),
                                        QStringLiteral("La date updated_since est invalide."));
    }
    const ShownFields shown = [this](const QJsonObject &competition) {
        return users::ownerNow(m_context.store, competition);
    };
    return {200, "application/json",
            pageText(m_context.store, competitions::table, listed, positions, *slice, shown, m_shownTexts, 0)};
}

HttpResponse CompetitionsApi::create(const ApiCall &call)
{
    if (!users::isManager(call.user))
        return HttpResponse::message(403, QStringLiteral("Seuls les gestionnaires peuvent créer une compétition."));
    const QJsonObject body = call.body();
    QJsonObject competition{{QStringLiteral("id_utilisateur"), call.userId()}};
    for (const QString &key : detailKeys)
        competition.insert(key, QJsonValue::Null);
    if (auto refusal = applyDetails(body, competition))
        return *refusal;
    if (competition.value(QStringLiteral("nom")).isNull())
        return HttpResponse::validation(QStringLiteral("nom"), QStringLiteral("Le nom de la compétition est requis."));
    const QString now = m_context.nowText();
    competition.insert(QStringLiteral("statut"), 0);
    competition.insert(QStringLiteral("selection"), 0);
    competition.insert(QStringLiteral("photo"), QJsonValue::Null);
    competition.insert(QStringLiteral("owner"), users::personRef(call.user));
    competition.insert(QStringLiteral("teams"), QJsonArray());
    competition.insert(QStringLiteral("fields"), QJsonArray());
    competition.insert(QStringLiteral("matches_count"), 0);
    competition.insert(QStringLiteral("finished_matches_count"), 0);
    competition.insert(QStringLiteral("created_at"), now);
    competition.insert(QStringLiteral("updated_at"), now);
    return HttpResponse::json(201, m_context.store.insert(competitions::table, competition));
}

HttpResponse CompetitionsApi::update(const ApiCall &call, QJsonObject competition)
{
    const QJsonObject body = call.body();
    if (auto refusal = applyDetails(body, competition))
        return *refusal;
    if (body.contains(QStringLiteral("selection"))) {
        const QJsonValue selection = body.value(QStringLiteral("selection"));
        if (!selection.isDouble() || (selection.toDouble() != 0 && selection.toDouble() != 1))
            return HttpResponse::validation(QStringLiteral("selection"),
                                            QStringLiteral("La sélection vaut 1 (ouverte) ou 0 (fermée)."));
        competition.insert(QStringLiteral("selection"), selection.toInt());
    }
    competition.insert(QStringLiteral("updated_at"), m_context.nowText());
    m_context.store.replace(competitions::table, competition);
    return HttpResponse::json(200, competitions::shown(m_context.store, competition));
}

HttpResponse CompetitionsApi::remove(const ApiCall &, QJsonObject competition)
{
    const qint64 id = recordId(competition);
    m_context.store.remove(competitions::table, id);
    auto ofCompetition = [id](const QJsonObject &row) { return intOf(row, QStringLiteral("id_competition")) == id; };
    m_context.store.removeIf(matches::table, ofCompetition);
    m_context.store.removeIf(competitions::participantsTable, ofCompetition);
    m_context.store.removeIf(competitions::selectionsTable, ofCompetition);
    m_context.store.removeIf(FollowApi::table, [id](const QJsonObject &row) {
        return row.value(QStringLiteral("tables")).toString() == QLatin1String("competitions") &&
            intOf(row, QStringLiteral("id_entre")) == id;
    });
    return HttpResponse::message(200, QStringLiteral("Compétition supprimée."));
}

HttpResponse CompetitionsApi::uploadCover(const ApiCall &call, QJsonObject competition)
{
    if (m_mediaRoot.isEmpty())
        return HttpResponse::message(503, QStringLiteral("Le stockage des fichiers n'est pas disponible."));
    const std::optional<QByteArray> photo = filePart(call.request, "photo");
    if (!photo || photo->isEmpty())
        return HttpResponse::validation(QStringLiteral("photo"), QStringLiteral("L'image est requise."));
    if (photo->size() > maxCoverBytes)
        return HttpResponse::validation(QStringLiteral("photo"), QStringLiteral("L'image ne doit pas dépasser 5 Mo."));
    const QString extension = imageExtension(*photo);
    if (extension.isEmpty())
        return HttpResponse::validation(QStringLiteral("photo"),
                                        QStringLiteral("L'image doit être au format PNG, JPEG, GIF ou WebP."));

    // The stored name comes from the competition id, the time and the detected type only.
    const QString relativePath = QStringLiteral("competitions/affiche_%1_%2.%3")
                                     .arg(recordId(competition))
                                     .arg(m_context.now().toMSecsSinceEpoch())
                                     .arg(extension);
    if (!storeMediaFile(m_mediaRoot, relativePath, *photo))
        return HttpResponse::message(500, QStringLiteral("L'image n'a pas pu être enregistrée."));
    competition.insert(QStringLiteral("photo"), relativePath);
    competition.insert(QStringLiteral("updated_at"), m_context.nowText());
    m_context.store.replace(competitions::table, competition);
    return HttpResponse::json(200, competitions::shown(m_context.store, competition));
}

HttpResponse CompetitionsApi::overview(const ApiCall &call) const
{
    const auto competition = m_context.store.find(competitions::table, call.ids.first());
    if (!competition)
        return competitions::notFound();
    return HttpResponse::json(200, competitions::overview(m_context, *competition));
}

HttpResponse CompetitionsApi::registerTeam(const ApiCall &call)
{
    auto competition = m_context.store.find(competitions::table, call.ids.first());
    if (!competition)
        return competitions::notFound();
    const auto team = m_context.store.find(tables::teams, intOf(call.body(), QStringLiteral("id_equipe")));
    if (!team)
        return HttpResponse::validation(QStringLiteral("id_equipe"), QStringLiteral("Équipe introuvable."));
    if (intOf(*team, QStringLiteral("id_utilisateur")) != call.userId() && !users::isAdmin(call.user))
        return HttpResponse::message(403, QStringLiteral("Vous ne pouvez inscrire que vos propres équipes."));
    if (competitions::teamIds(*competition).contains(recordId(*team)))
        return HttpResponse::validation(QStringLiteral("id_equipe"),
                                        QStringLiteral("Cette équipe est déjà inscrite à la compétition."));
    if (const auto refusal = competitions::teamRefusal(m_context.store, *competition, *team))
        return HttpResponse::validation(QStringLiteral("id_equipe"), *refusal);
    QJsonArray teams = competition->value(QStringLiteral("teams")).toArray();
    teams.append(QJsonObject{{QStringLiteral("id"), team->value(QStringLiteral("id"))},
                             {QStringLiteral("nom"), team->value(QStringLiteral("nom"))},
                             {QStringLiteral("logo"), team->value(QStringLiteral("logo"))}});
    competition->insert(QStringLiteral("teams"), teams);
    competitions::touch(m_context, *competition);
    return HttpResponse::message(201, QStringLiteral("Équipe inscrite à la compétition."));
}

HttpResponse CompetitionsApi::clearMatches(const ApiCall &, QJsonObject competition)
{
    const qint64 id = recordId(competition);
    const int deleted = m_context.store.removeIf(matches::table, [id](const QJsonObject &match) {
        return intOf(match, QStringLiteral("id_competition")) == id;
    });
    competitions::touch(m_context, competition);
    return HttpResponse::json(
        200,
        QJsonObject{{QStringLiteral("deleted"), deleted},
                    {QStringLiteral("message"), QStringLiteral("%1 match(s) effacé(s).").arg(deleted)}});
}

HttpResponse CompetitionsApi::generateFixtures(const ApiCall &call, QJsonObject competition)
{
    const auto constraints = constraintsOf(call.body());
    if (const auto *refusal = std::get_if<HttpResponse>(&constraints))
        return *refusal;
    const qint64 id = recordId(competition);
    const QList<qint64> teamIds = competitions::teamIds(competition);
    if (teamIds.size() < 2)
        return HttpResponse::validation(
            QStringLiteral("equipes"),
            QStringLiteral("Il faut au moins deux équipes inscrites pour programmer des matchs."));

    const QList<fixtures::Fixture> planned =
        fixtures::schedule(fixtures::roundRobin(teamIds, pairsOf(competitions::matchesOf(m_context.store, id))),
                           std::get<fixtures::Constraints>(constraints));
    if (!planned.isEmpty() && planned.constLast().date > fixtures::lastFixtureDay())
        return fixturesTooLate();
    const QJsonArray venues = competition.value(QStringLiteral("fields")).toArray();
    const QJsonValue venue = venues.isEmpty() ? QJsonValue(QJsonValue::Null) : venues.first();
    const QString now = m_context.nowText();
    for (const fixtures::Fixture &fixture : planned) {
        const QJsonObject home = m_context.store.find(tables::teams, fixture.home).value_or(QJsonObject());
        const QJsonObject away = m_context.store.find(tables::teams, fixture.away).value_or(QJsonObject());
        QJsonObject match{
            {QStringLiteral("id_utilisateur"), call.userId()},
            {QStringLiteral("id_competition"), id},
            {QStringLiteral("id_equipe_domicile"), fixture.home},
            {QStringLiteral("id_equipe_exterieur"), fixture.away},
            {QStringLiteral("statut"), 0},
            {QStringLiteral("date_debut"), fixture.date.toString(Qt::ISODate)},
            {QStringLiteral("heure_debut"), fixture.time},
            {QStringLiteral("id_annonciateur_public"), QJsonValue::Null},
            {QStringLiteral("genre"), competition.value(QStringLiteral("genre"))},
            {QStringLiteral("categorie"), competition.value(QStringLiteral("categorie"))},
            {QStringLiteral("lieu"),
             venue.isNull() ? QJsonValue(QJsonValue::Null) : venue.toObject().value(QStringLiteral("id"))},
            {QStringLiteral("saison"), competition.value(QStringLiteral("saison"))},
            {QStringLiteral("id_arbitre_principal"), QJsonValue::Null},
            {QStringLiteral("id_arbitre_de_touche_1"), QJsonValue::Null},
            {QStringLiteral("id_arbitre_de_touche_2"), QJsonValue::Null},
            {QStringLiteral("id_commentateur_1"), QJsonValue::Null},
            {QStringLiteral("id_commentateur_2"), QJsonValue::Null},
            {QStringLiteral("id_chronometreur"), QJsonValue::Null},
            {QStringLiteral("home_team"), matchTeam(home)},
            {QStringLiteral("away_team"), matchTeam(away)},
            {QStringLiteral("competition"),
             QJsonObject{{QStringLiteral("id"), id},
                         {QStringLiteral("nom"), competition.value(QStringLiteral("nom"))}}},
            {QStringLiteral("field"), venue},
            {QStringLiteral("game_events"), QJsonArray()},
            {QStringLiteral("scores"), QJsonArray()},
            {QStringLiteral("created_at"), now},
            {QStringLiteral("updated_at"), now}};
        m_context.store.insert(matches::table, match);
    }
    competitions::touch(m_context, competition);
    return HttpResponse::json(
        201,
        QJsonObject{{QStringLiteral("created"), planned.size()},
                    {QStringLiteral("message"), QStringLiteral("%1 match(s) programmé(s).").arg(planned.size())}});
}

HttpResponse CompetitionsApi::standings(const ApiCall &) const
{
    QJsonArray all;
    for (const QJsonObject &competition : m_context.store.all(competitions::table)) {
        all.append(QJsonObject{{QStringLiteral("id_competition"), competition.value(QStringLiteral("id"))},
                               {QStringLiteral("nom"), competition.value(QStringLiteral("nom"))},
                               {QStringLiteral("saison"), competition.value(QStringLiteral("saison"))},
                               {QStringLiteral("photo"), competition.value(QStringLiteral("photo"))},
                               {QStringLiteral("classement"), competitions::standings(m_context.store, competition)}});
    }
    return HttpResponse::json(200, all);
}

} // namespace kelza::devserver
