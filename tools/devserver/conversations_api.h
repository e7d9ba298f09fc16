#pragma once

#include "router.h"
#include "server_context.h"

#include <QJsonObject>

#include <optional>

namespace kelza::devserver {

// The group conversations: the user's groups and the directory, creation and editing,
// and the membership (adding people, roles, joining and leaving). A group's owner is its
// "id_utilisateur"; its managers are the owner and its administrators (role 2).
class ConversationsApi
{
public:
    explicit ConversationsApi(ServerContext &context)
        : m_context(context)
    { }

    void registerRoutes(Router &router);

    // The group as `userId` sees it: with "my_statut" (the user's role, null outside it),
    // "unread_count", "users" (each member with its current names; accounts that are gone
    // left out), "users_count" (the members who are not banned), "owner" and "last_message".
    static QJsonObject view(const RecordStore &store, const QJsonObject &group, qint64 userId);
    // What view() sets on the stored group.
    static QJsonObject shownTo(const RecordStore &store, const QJsonObject &group, qint64 userId);
    // Whether the group is in the user's own list: when the user is a member of it (a banned
    // member no longer is).
    static bool isListedFor(const QJsonObject &group, const QJsonObject &user, const RecordStore &store);

private:
    HttpResponse discover(const ApiCall &call) const;
    HttpResponse detail(const ApiCall &call) const;
    HttpResponse create(const ApiCall &call);
    HttpResponse update(const ApiCall &call);
    HttpResponse addUser(const ApiCall &call);
    HttpResponse setRole(const ApiCall &call);
    HttpResponse join(const ApiCall &call);
    HttpResponse leave(const ApiCall &call);

    // Stores the changed group with a new change time; its view for the caller.
    HttpResponse saved(QJsonObject group, const ApiCall &call, int status = 200);

    ServerContext &m_context;
};

} // namespace kelza::devserver
