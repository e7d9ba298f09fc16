#include "notifications_api.h"

namespace kelza::devserver {

namespace {

const QString readState = QStringLiteral("lu");

bool addressedTo(const QJsonObject &notification, qint64 userId)
{
    return notification.value(QStringLiteral("id_destinataire")).toInteger() == userId;
}

bool isUnread(const QJsonObject &notification)
{
    return notification.value(QStringLiteral("statut_lecture")).toString() != readState;
}

} // namespace

void NotificationsApi::registerRoutes(Router &router)
{
    router.add("GET", QStringLiteral("/notifications/unread-count"), Access::SignedIn,
               [this](const ApiCall &call) { return unreadCount(call); });
    router.add("PUT", QStringLiteral("/notifications/read-all"), Access::SignedIn,
               [this](const ApiCall &call) { return markAllRead(call); });
    router.add("PUT", QStringLiteral("/notifications/{id}/read"), Access::SignedIn,
               [this](const ApiCall &call) { return markRead(call); });
    router.add("PUT", QStringLiteral("/propositions/{id}"), Access::SignedIn,
               [this](const ApiCall &call) { return answerProposition(call); });
}

HttpResponse NotificationsApi::unreadCount(const ApiCall &call) const
{
    int count = 0;
    for (const QJsonObject &notification : m_context.store.all(table))
        count += addressedTo(notification, call.userId()) && isUnread(notification) ? 1 : 0;
    return HttpResponse::json(200, QJsonObject{{QStringLiteral("count"), count}});
}

HttpResponse NotificationsApi::markRead(const ApiCall &call)
{
    auto notification = m_context.store.find(table, call.ids.first());
    if (!notification || !addressedTo(*notification, call.userId()))
        return HttpResponse::message(404, QStringLiteral("Notification introuvable."));
    if (isUnread(*notification)) {
        notification->insert(QStringLiteral("statut_lecture"), readState);
        notification->insert(QStringLiteral("updated_at"), m_context.nowText());
        m_context.store.replace(table, *notification);
    }
    return HttpResponse::message(200, QStringLiteral("Notification lue."));
}

HttpResponse NotificationsApi::markAllRead(const ApiCall &call)
{
    const QString now = m_context.nowText();
    for (QJsonObject notification : m_context.store.all(table)) {
        if (!addressedTo(notification, call.userId()) || !isUnread(notification))
            continue;
        notification.insert(QStringLiteral("statut_lecture"), readState);
        notification.insert(QStringLiteral("updated_at"), now);
        m_context.store.replace(table, notification);
    }
    return HttpResponse::message(200, QStringLiteral("Toutes les notifications sont lues."));
}

HttpResponse NotificationsApi::answerProposition(const ApiCall &call)
{
    const qint64 id = call.ids.first();
    auto proposition = m_context.store.find(propositionsTable, id);
    if (!proposition)
        return HttpResponse::message(404, QStringLiteral("Proposition introuvable."));
    if (proposition->value(QStringLiteral("id_proposee")).toInteger() != call.userId())
        return HttpResponse::forbidden();
    const QJsonValue statut = call.body().value(QStringLiteral("statut"));
    if (!statut.isDouble() || (statut.toInt() != 1 && statut.toInt() != 2))
        return HttpResponse::validation(QStringLiteral("statut"),
                                        QStringLiteral("Le statut doit valoir 1 (accepter) ou 2 (refuser)."));
    // A proposal is answered once.
    if (proposition->value(QStringLiteral("statut")).toInt() != 0)
        return HttpResponse::validation(QStringLiteral("statut"),
                                        QStringLiteral("Cette proposition a déjà reçu une réponse."));
    proposition->insert(QStringLiteral("statut"), statut.toInt());
    m_context.store.replace(propositionsTable, *proposition);
    const QString now = m_context.nowText();
    // A refused proposal cancels the friendly match it proposed.
    const QJsonValue matchId = proposition->value(QStringLiteral("id_entre"));
    if (statut.toInt() == 2 && matchId.isDouble()) {
        if (auto match = m_context.store.find(QStringLiteral("matches"), matchId.toInteger())) {
            match->insert(QStringLiteral("statut"), 2);
            match->insert(QStringLiteral("updated_at"), now);
            m_context.store.replace(QStringLiteral("matches"), *match);
        }
    }
    for (QJsonObject notification : m_context.store.all(table)) {
        if (notification.value(QStringLiteral("id_proposition")).toInteger() != id)
            continue;
        notification.insert(QStringLiteral("proposition"), *proposition);
        notification.insert(QStringLiteral("updated_at"), now);
        m_context.store.replace(table, notification);
    }
    return HttpResponse::message(
        200, statut.toInt() == 1 ? QStringLiteral("Proposition acceptée.") : QStringLiteral("Proposition refusée."));
}

} // namespace kelza::devserver
