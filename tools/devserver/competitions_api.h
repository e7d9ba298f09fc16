#pragma once

#include "page_text.h"
#include "paging.h"
#include "router.h"
#include "server_context.h"

#include <QJsonObject>
#include <QString>

namespace kelza::devserver {

// The competitions: the filtered list, creating and editing (the organiser or an
// administrator edits, a manager creates), deleting, the cover, the overview, team
// registration, clearing and generating the fixtures, and the standings of every
// competition.
class CompetitionsApi
{
public:
    // Covers go under <mediaRoot>/competitions; no uploads when it is empty. A list page
    // holds `perPage` items unless the query asks for up to maxPerPage.
    CompetitionsApi(ServerContext &context, QString mediaRoot, int perPage)
        : m_context(context)
        , m_mediaRoot(std::move(mediaRoot))
        , m_perPage(perPage)
    { }

    void registerRoutes(Router &router);

    static constexpr int maxPerPage = 100;
    // The largest cover accepted.
    static constexpr qsizetype maxCoverBytes = 5 * 1024 * 1024;

private:
    HttpResponse list(const ApiCall &call) const;
    HttpResponse create(const ApiCall &call);
    HttpResponse overview(const ApiCall &call) const;
    HttpResponse registerTeam(const ApiCall &call);
    HttpResponse standings(const ApiCall &call) const;
    // The handler of a call on the competition it names, reached only when the competition
    // exists and the caller may manage it (its organiser or an administrator).
    RouteHandler managing(HttpResponse (CompetitionsApi::*handler)(const ApiCall &, QJsonObject competition));

    HttpResponse update(const ApiCall &call, QJsonObject competition);
    HttpResponse remove(const ApiCall &call, QJsonObject competition);
    HttpResponse uploadCover(const ApiCall &call, QJsonObject competition);
    HttpResponse clearMatches(const ApiCall &call, QJsonObject competition);
    HttpResponse generateFixtures(const ApiCall &call, QJsonObject competition);

    ServerContext &m_context;
    QString m_mediaRoot;
    int m_perPage;
    mutable KeptChangeKeys m_changeKeys;
    mutable ShownTexts m_shownTexts; // the same for every user
};

} // namespace kelza::devserver
