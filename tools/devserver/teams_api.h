#pragma once

#include "router.h"
#include "server_context.h"
#include "team_figures_api.h"

#include <QJsonArray>

namespace kelza::devserver {

// One team with its members, its member list, creating, editing and deleting a team
// (what the client's local-first writes and their replays send), its logo, and adding,
// updating and removing memberships.
class TeamsApi
{
public:
    // Uploaded logos go under <mediaRoot>/teams; no uploads when it is empty.
    explicit TeamsApi(ServerContext &context, QString mediaRoot = {})
        : m_context(context)
        , m_mediaRoot(std::move(mediaRoot))
        , m_figures(context)
    { }

    void registerRoutes(Router &router);
    // What a team shows beyond what is stored: its member count, its owner as the account is
    // now.
    static QJsonObject shownFields(const QJsonObject &team, const QJsonObject &user, const RecordStore &store);

    static inline const QString table = QStringLiteral("teams");
    static inline const QString positionsTable = QStringLiteral("positions");
    // The largest logo accepted.
    static constexpr qsizetype maxLogoBytes = 2 * 1024 * 1024;

private:
    HttpResponse detail(const ApiCall &call) const;
    HttpResponse members(const ApiCall &call) const;
    HttpResponse create(const ApiCall &call);
    // The handler of a call on the team it names, reached only when the team exists and
    // the caller may edit it (its owner or an administrator).
    RouteHandler editing(HttpResponse (TeamsApi::*handler)(const ApiCall &, QJsonObject team));

    HttpResponse update(const ApiCall &call, QJsonObject team);
    HttpResponse remove(const ApiCall &call, QJsonObject team);
    HttpResponse uploadLogo(const ApiCall &call, QJsonObject team);
    HttpResponse addMember(const ApiCall &call, QJsonObject team);
    HttpResponse removeMember(const ApiCall &call, QJsonObject team);
    // The team's member count and change time, after a change of its memberships.
    void touchMembers(QJsonObject team);

    // The users who hold a post in the team, each with all its posts.
    QJsonArray memberList(qint64 teamId) const;
    // The team as it is answered: with what it shows beyond what is stored.
    QJsonObject shown(const QJsonObject &team) const;

    ServerContext &m_context;
    QString m_mediaRoot;
    TeamFiguresApi m_figures;
};

} // namespace kelza::devserver
