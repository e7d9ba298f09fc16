#pragma once

#include "router.h"
#include "server_context.h"

#include <QJsonObject>
#include <QString>

namespace kelza::devserver {

// The subscription plans the administrators manage: every plan (active or not) as a bare list,
// creating, editing, deleting and the picture. Administrators only (403 otherwise), except the
// active plans that every signed-in user reads.
class PlansApi
{
public:
    inline static const QString table = QStringLiteral("plans");
    // The status of a plan offered to the users.
    static constexpr int activeStatus = 1;
    // The status codes a plan may hold run from 0 to this one; every code but 1 is inactive.
    static constexpr int highestStatus = 2;
    // The highest price accepted, in F CFA.
    static constexpr double maxPrice = 1'000'000'000;

    // Pictures go under <mediaRoot>/plans; no uploads when it is empty.
    PlansApi(ServerContext &context, QString mediaRoot)
        : m_context(context)
        , m_mediaRoot(std::move(mediaRoot))
    { }

    void registerRoutes(Router &router);

    // The largest picture accepted.
    static constexpr qsizetype maxImageBytes = 5 * 1024 * 1024;

private:
    HttpResponse all() const;
    HttpResponse active() const;
    HttpResponse create(const ApiCall &call);
    HttpResponse update(const ApiCall &call);
    HttpResponse remove(const ApiCall &call);
    HttpResponse uploadImage(const ApiCall &call);

    ServerContext &m_context;
    QString m_mediaRoot;
};

} // namespace kelza::devserver
