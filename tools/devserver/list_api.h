#pragma once

#include "list_window.h"
#include "page_text.h"
#include "router.h"
#include "server_context.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrlQuery>

#include <functional>
#include <optional>

namespace kelza::devserver {

// Whether a record passes the filters a list request asks for.
using RecordTest = std::function<bool(const QJsonObject &record)>;

// A synchronised list: its path, its table, and which records the signed-in user sees (none:
// every record), which may read other tables.
struct ListedResource
{
    QString path;
    QString table;
    std::function<bool(const QJsonObject &record, const QJsonObject &user, const RecordStore &store)> visible = {};
    bool withDetail = true; // also answer GET path/{id}
    // The list's own query filters, read once a request: the test each record must then pass
    // (none, or an empty test: every visible record).
    std::function<RecordTest(const RecordStore &store, const QUrlQuery &query, const QJsonObject &user)> filter = {};
    // The largest page a "per_page" query may ask for; 0: the server's page size only.
    int maxPerPage = 0;
    // Every record on one page when no "per_page" is asked (a list its screen reads once
    // without asking a size); otherwise pages of the server's size.
    bool wholeByDefault = false;
    // What each record shows the user beyond what is stored, which other tables hold (none:
    // nothing), worked out for the answered page only.
    std::function<QJsonObject(const QJsonObject &record, const QJsonObject &user, const RecordStore &store)> shown = {};
    // The newest change first also without "per_page": a list its screen shows in the order
    // of the latest activity, which it reads whole.
    bool newestFirst = false;
    // How many items of a page one answer holds, its first ones (none: the whole page). The
    // page's figures stay those of the whole page: "total" counts every item kept.
    std::optional<ListWindow> window = std::nullopt;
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
    // Where the records of the resource's table that the user sees sit in `rows`, its records.
    QList<qsizetype> visiblePositions(const ListedResource &resource, const QJsonObject &user,
                                      const QList<QJsonObject> &rows) const;

    ServerContext &m_context;
    int m_perPage;
    mutable KeptWhileUnchanged<std::pair<QString, qint64>, QList<qsizetype>> m_visible; // by path and user
    mutable KeptChangeKeys m_changeKeys;
    mutable ShownTexts m_shownTexts;
};

} // namespace kelza::devserver
