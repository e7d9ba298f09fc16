#include "propositions_api.h"

#include "json_fields.h"
#include "matches.h"
#include "notifications_api.h"
#include "users.h"

#include <QJsonArray>

#include <algorithm>

namespace kelza::devserver {

namespace {

QJsonValue personOf(const RecordStore &store, qint64 userId)
{
    const auto user = store.find(users::table, userId);
    return user ? QJsonValue(users::personRef(*user)) : QJsonValue(QJsonValue::Null);
}

} // namespace

void PropositionsApi::registerRoutes(Router &router)
{
    router.add("GET", QStringLiteral("/propositions"), Access::SignedIn,
               [this](const ApiCall &call) { return list(call); });
}

void PropositionsApi::proposeIfFriendly(ServerContext &context, const QJsonObject &match, const QJsonObject &creator)
{
    if (intOf(match, QStringLiteral("id_competition")) != 0)
        return;
    const auto away = context.store.find(QStringLiteral("teams"), intOf(match, QStringLiteral("id_equipe_exterieur")));
    const qint64 creatorId = intOf(creator, QStringLiteral("id"));
    if (!away || intOf(*away, QStringLiteral("id_utilisateur")) == creatorId)
        return;
    const qint64 addressee = intOf(*away, QStringLiteral("id_utilisateur"));
    const QString now = context.nowText();
    const QJsonObject proposition = context.store.insert(table,
                                                         {{QStringLiteral("id_proposeur"), creatorId},
                                                          {QStringLiteral("id_proposee"), addressee},
                                                          {QStringLiteral("id_entre"), recordId(match)},
                                                          {QStringLiteral("tables"), QStringLiteral("matchs")},
                                                          {QStringLiteral("statut"), 0},
                                                          {QStringLiteral("created_at"), now}});
    const QString creatorName = QString(creator.value(QStringLiteral("prenoms")).toString() + QLatin1Char(' ') +
                                        creator.value(QStringLiteral("nom")).toString())
                                    .trimmed();
    const QString content =
        QStringLiteral("%1 propose un match amical entre %2 et %3.")
            .arg(creatorName,
                 match.value(QStringLiteral("home_team")).toObject().value(QStringLiteral("nom")).toString(),
                 away->value(QStringLiteral("nom")).toString());
    notify(context, proposition, addressee, QStringLiteral("Proposition de match amical"), content, false);
}

bool PropositionsApi::awaitsAnswer(const RecordStore &store, qint64 matchId)
{
    return store
        .findFirst(table,
                   [matchId](const QJsonObject &proposition) {
                       return intOf(proposition, QStringLiteral("id_entre")) == matchId &&
                           intOf(proposition, QStringLiteral("statut")) == 0;
                   })
        .has_value();
}

void PropositionsApi::notify(ServerContext &context, const QJsonObject &proposition, qint64 recipient,
                             const QString &title, const QString &content, bool read)
{
    const QString now = context.nowText();
    context.store.insert(NotificationsApi::table,
                         {{QStringLiteral("titre"), title},
                          {QStringLiteral("contenu"), content},
                          {QStringLiteral("image"), QJsonValue::Null},
                          {QStringLiteral("lien"), QJsonValue::Null},
                          {QStringLiteral("statut"), 1},
                          {QStringLiteral("tables"), QStringLiteral("matchs")},
                          {QStringLiteral("categorie"), QStringLiteral("proposition")},
                          {QStringLiteral("photo"), QJsonValue::Null},
                          {QStringLiteral("id_proposition"), recordId(proposition)},
                          {QStringLiteral("proposition"), proposition},
                          {QStringLiteral("titre_publication"), QJsonValue::Null},
                          {QStringLiteral("contenu_publication"), QJsonValue::Null},
                          {QStringLiteral("created_at"), now},
                          {QStringLiteral("updated_at"), now},
                          {QStringLiteral("statut_lecture"), read ? QStringLiteral("lu") : QStringLiteral("non lu")},
                          {QStringLiteral("id_destinataire"), recipient}});
}

HttpResponse PropositionsApi::list(const ApiCall &call) const
{
    const qint64 userId = call.userId();
    QList<QJsonObject> mine;
    for (const QJsonObject &proposition : m_context.store.all(table)) {
        if (intOf(proposition, QStringLiteral("id_proposeur")) == userId ||
            intOf(proposition, QStringLiteral("id_proposee")) == userId)
            mine.append(proposition);
    }
    // Newest first.
    std::stable_sort(mine.begin(), mine.end(),
                     [](const QJsonObject &a, const QJsonObject &b) { return recordId(a) > recordId(b); });
    QJsonArray data;
    for (const QJsonObject &proposition : std::as_const(mine)) {
        const QJsonValue matchId = proposition.value(QStringLiteral("id_entre"));
        const auto match =
            matchId.isDouble() ? m_context.store.find(matches::table, matchId.toInteger()) : std::nullopt;
        data.append(QJsonObject{
            {QStringLiteral("id"), recordId(proposition)},
            {QStringLiteral("id_entre"), matchId.isDouble() ? matchId : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("statut"), proposition.value(QStringLiteral("statut")).toInt()},
            {QStringLiteral("tables"), proposition.value(QStringLiteral("tables")).toString(QStringLiteral("matchs"))},
            {QStringLiteral("created_at"), proposition.value(QStringLiteral("created_at"))},
            {QStringLiteral("proposer"), personOf(m_context.store, intOf(proposition, QStringLiteral("id_proposeur")))},
            {QStringLiteral("proposed"), personOf(m_context.store, intOf(proposition, QStringLiteral("id_proposee")))},
            {QStringLiteral("match"), match ? QJsonValue(*match) : QJsonValue(QJsonValue::Null)}});
    }
    return HttpResponse::json(200, QJsonObject{{QStringLiteral("data"), data}});
}

} // namespace kelza::devserver
