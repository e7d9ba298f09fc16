#pragma once

#include "router.h"
#include "server_context.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace kelza::devserver {

// What a competition links: its teams ("equipes"), venues ("terrains") and officials
// ("utilisateurs") as candidates to search with their link state, linked and unlinked by
// the organiser; and the players' selection of each registered team, changed by that
// team's manager while the organiser keeps it open.
class CompetitionLinksApi
{
public:
    explicit CompetitionLinksApi(ServerContext &context)
        : m_context(context)
    { }

    void registerRoutes(Router &router);

    static inline const QString teamsType = QStringLiteral("equipes");
    static inline const QString fieldsType = QStringLiteral("terrains");
    static inline const QString usersType = QStringLiteral("utilisateurs");

private:
    HttpResponse resources(const ApiCall &call, const QString &type) const;
    HttpResponse toggle(const ApiCall &call, const QString &type);
    HttpResponse selection(const ApiCall &call) const;
    HttpResponse select(const ApiCall &call);
    HttpResponse unselect(const ApiCall &call);

    // The candidates of a type passing the query's filters, in name order.
    QJsonArray candidates(const QString &type, const QUrlQuery &query) const;
    // The ids of the linked resources of a type.
    QList<qint64> linkedIds(const QJsonObject &competition, const QString &type) const;

    ServerContext &m_context;
};

} // namespace kelza::devserver
