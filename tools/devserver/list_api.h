#pragma once

#include "router.h"
#include "server_context.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace kelza::devserver {

// A synchronised list: its path, its table, and what the signed-in user sees of each
// record (none hides it).
struct ListedResource
{
    QString path;
    QString table;
    std::function<std::optional<QJsonObject>(const QJsonObject &record, const QJsonObject &user)> view;
    bool withDetail = true; // also answer GET path/{id}
};

// The eight synchronised list endpoints as pages, and the detail of one record.
class ListApi
{
public:
    static constexpr int defaultPerPage = 10;

    ListApi(ServerContext &context, int perPage = defaultPerPage)
        : m_context(context)
        , m_perPage(perPage)
    { }

    void registerRoutes(Router &router);
    static QList<ListedResource> resources();

private:
    HttpResponse list(const ListedResource &resource, const ApiCall &call) const;
    HttpResponse detail(const ListedResource &resource, const ApiCall &call) const;

    ServerContext &m_context;
    int m_perPage;
};

} // namespace kelza::devserver
