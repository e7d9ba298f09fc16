/*
 * Serves the group conversations, from the directory of groups to their editing and membership. A
 * handler that takes an id looks the group up, answers 404 when there is none, then checks the
 * caller's rights against the record. Membership lives inside the group, in its "users" array,
 * where "pivot.statut" holds the role: 0 banned, 1 member, 2 administrator. Handlers change the
 * record in hand and end in saved(), which stamps it, stores it and answers with view(), so a
 * refusal on the way leaves the store as it was.
 */
#include "conversations_api.h"

#include "group_chat.h"
#include "json_fields.h"
#include "list_window.h"
#include "page_text.h"
#include "users.h"

#include <QJsonArray>

#include <algorithm>

namespace kelza::devserver {

namespace {

const QString groupsTable = group_chat::conversationsTable;
const QString publicType = QStringLiteral("public");

// Any type other than the exact text "public", a missing one included, counts as private.
bool isPublicGroup(const QJsonObject &group)
{
    return group.value(QStringLiteral("type")).toString() == publicType;
}

bool ownsGroup(const QJsonObject &group, qint64 userId)
{
    return intOf(group, QStringLiteral("id_utilisateur")) == userId;
}

// The owner, or an administrator of the group.
bool managesGroup(const QJsonObject &group, qint64 userId)
{
    return ownsGroup(group, userId) || group_chat::roleOf(group, userId) == 2;
}

// Public groups and the user's own; none that the user was banned from.
bool seesGroup(const QJsonObject &group, qint64 userId)
{
    // A listed role decides alone: 0 hides even a public group, 1 or 2 shows even a private one.
    // The type counts only for somebody without a role, so "no role" and role 0 must not be
    // merged.
    const std::optional<int> role = group_chat::roleOf(group, userId);
    return role ? *role >= 1 : isPublicGroup(group);
}

QJsonObject memberEntry(const QJsonObject &user, int role)
{
    QJsonObject member = users::personRef(user);
    member.insert(QStringLiteral("pivot"), QJsonObject{{QStringLiteral("statut"), role}});
    return member;
}

// The members with `userId` given `role`, added at the end when missing.
QJsonArray withRole(const QJsonArray &members, const QJsonObject &user, int role)
{
    // The list is rebuilt in its old order. Giving role 2 to the second of three members leaves
    // three entries, the second with a new pivot and its stored names; a person not listed becomes
    // the fourth.
    QJsonArray changed;
    bool found = false;
    for (const QJsonValue &member : members) {
        QJsonObject entry = member.toObject();
        if (intOf(entry, QStringLiteral("id")) == recordId(user)) {
            entry.insert(QStringLiteral("pivot"), QJsonObject{{QStringLiteral("statut"), role}});
            found = true;
        }
        changed.append(entry);
    }
    if (!found)
        changed.append(memberEntry(user, role));
    return changed;
}

// The members whose accounts still exist, each with its current names and its role.
QJsonArray currentMembers(const RecordStore &store, const QJsonObject &group)
{
    // Names come from the accounts and roles from the group's list. The group itself is not
    // changed and still lists the accounts that are gone.
    QJsonArray members;
    for (const QJsonValue &listed : group.value(QStringLiteral("users")).toArray()) {
        const QJsonObject entry = listed.toObject();
        const auto user = store.find(users::table, intOf(entry, QStringLiteral("id")));
        if (!user)
            continue;
        QJsonObject member = users::personRef(*user);
        member.insert(QStringLiteral("pivot"), entry.value(QStringLiteral("pivot")));
        members.append(member);
    }
    return members;
}

// The members who are not banned.
qsizetype notBannedCount(const QJsonArray &members)
{
    // An entry without a readable role counts as 1, a member, so the roles 2, 1, 0 and a missing
    // one count as three people.
    return std::count_if(members.begin(), members.end(), [](const QJsonValue &member) {
        return member.toObject().value(QStringLiteral("pivot")).toObject().value(QStringLiteral("statut")).toInt(1) >=
            1;
    });
}

// Drops the entry altogether, which leaves the person without a role, unlike a ban, which keeps
// the entry with role 0.
QJsonArray without(const QJsonArray &members, qint64 userId)
{
    QJsonArray kept;
    for (const QJsonValue &member : members) {
        if (intOf(member.toObject(), QStringLiteral("id")) != userId)
            kept.append(member);
    }
    return kept;
}

// The refusal of a subject or type a group may not have; none when both are fine or absent.
std::optional<HttpResponse> refusedGroupValues(const QJsonObject &body, bool creating)
{
    // Creating demands both values, while an update checks only those the body carries: {"type":
    // "prive"} alone passes an update and fails a creation. toString() turns null or a number into
    // empty text, which is refused like a subject of spaces.
    if (creating || body.contains(QStringLiteral("sujet"))) {
        if (body.value(QStringLiteral("sujet")).toString().trimmed().isEmpty())
            return HttpResponse::validation(QStringLiteral("sujet"), QStringLiteral("Le sujet est obligatoire."));
    }
    if (creating || body.contains(QStringLiteral("type"))) {
        const QString type = body.value(QStringLiteral("type")).toString();
        if (type != publicType && type != QLatin1String("prive"))
            return HttpResponse::validation(QStringLiteral("type"),
                                            QStringLiteral("Le type doit valoir « public » ou « prive »."));
    }
    return std::nullopt;
}

QJsonValue blankAsNull(const QJsonValue &text)
{
    return orNull(text.toString().trimmed());
}

} // namespace

void ConversationsApi::registerRoutes(Router &router)
{
    router.add("GET", QStringLiteral("/conversations/discover"), Access::SignedIn,
               [this](const ApiCall &call) { return discover(call); });
    router.add("GET", QStringLiteral("/conversations/{id}"), Access::SignedIn,
               [this](const ApiCall &call) { return detail(call); });
    router.add("POST", QStringLiteral("/conversations"), Access::SignedIn,
               [this](const ApiCall &call) { return create(call); });
    router.add("PUT", QStringLiteral("/conversations/{id}"), Access::SignedIn,
               [this](const ApiCall &call) { return update(call); });
    router.add("POST", QStringLiteral("/conversations/{id}/users"), Access::SignedIn,
               [this](const ApiCall &call) { return addUser(call); });
    // The ids arrive in the order of the path: setRole() reads the group at position 0 and the
    // member at position 1.
    router.add("PUT", QStringLiteral("/conversations/{id}/users/{id}"), Access::SignedIn,
               [this](const ApiCall &call) { return setRole(call); });
    router.add("POST", QStringLiteral("/conversations/{id}/join"), Access::SignedIn,
               [this](const ApiCall &call) { return join(call); });
    router.add("POST", QStringLiteral("/conversations/{id}/leave"), Access::SignedIn,
               [this](const ApiCall &call) { return leave(call); });
}

QJsonObject ConversationsApi::view(const RecordStore &store, const QJsonObject &group, qint64 userId)
{
    return withFields(group, shownTo(store, group, userId));
}

QJsonObject ConversationsApi::shownTo(const RecordStore &store, const QJsonObject &group, qint64 userId)
{
    const qint64 groupId = recordId(group);
    // The role comes from the group passed in, not from the store, so after a change the caller
    // sees the new state at once.
    const std::optional<int> role = group_chat::roleOf(group, userId);
    const auto owner = store.find(users::table, intOf(group, QStringLiteral("id_utilisateur")));
    // A private group's messages are for its members only, not for one who was banned.
    const bool readsMessages = isPublicGroup(group) || role.value_or(0) >= 1;
    const QJsonArray members = currentMembers(store, group);
    // "my_statut" tells a banned user (0) from an outsider (null), while value_or(0) treats both
    // alike for the messages. An outsider to a public group can get its last message, but the
    // unread count stays 0. Banned people remain in "users" and are left out of the count only.
    return {
        {QStringLiteral("users"), members},
        {QStringLiteral("users_count"), notBannedCount(members)},
        {QStringLiteral("owner"), owner ? QJsonValue(users::personRef(*owner)) : QJsonValue::Null},
        {QStringLiteral("my_statut"), role ? QJsonValue(*role) : QJsonValue::Null},
        {QStringLiteral("unread_count"), role.value_or(0) >= 1 ? group_chat::unreadCount(store, groupId, userId) : 0},
        {QStringLiteral("last_message"),
         readsMessages ? group_chat::lastMessage(store, groupId) : QJsonValue(QJsonValue::Null)}};
}

// The type plays no part: a public group the user has not joined can show in discover() but not in
// this list.
bool ConversationsApi::isListedFor(const QJsonObject &group, const QJsonObject &user, const RecordStore &)
{
    return group_chat::isMember(group, recordId(user));
}

HttpResponse ConversationsApi::discover(const ApiCall &call) const
{
    // Without this parameter the text is empty, which every subject contains, so the search then
    // leaves nothing out.
    const QString search = call.request.query.queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded);
    const bool descending = call.request.query.queryItemValue(QStringLiteral("order")) == QLatin1String("desc");
    QList<QJsonObject> found;
    for (const QJsonObject &group : m_context.store.all(groupsTable)) {
        if (!seesGroup(group, call.userId()))
            continue;
        if (!group.value(QStringLiteral("sujet")).toString().contains(search, Qt::CaseInsensitive))
            continue;
        found.append(group);
    }
    // Subjects that differ only in case, such as "Cadets" and "cadets", compare as 0 and keep
    // their store order in both directions, because the sort is stable. The comparisons must stay
    // strict, as std::stable_sort requires.
    std::stable_sort(found.begin(), found.end(), [descending](const QJsonObject &left, const QJsonObject &right) {
        const int order = QString::localeAwareCompare(left.value(QStringLiteral("sujet")).toString().toLower(),
                                                      right.value(QStringLiteral("sujet")).toString().toLower());
        return descending ? order > 0 : order < 0;
    });
    // The total counts every group found, the list only those of the window.
    const QJsonArray data = firstWithin(found, directoryWindow, [this, &call](const QJsonObject &group) {
        return view(m_context.store, group, call.userId());
    });
    return HttpResponse::json(200,
                              QJsonObject{{QStringLiteral("data"), data}, {QStringLiteral("total"), found.size()}});
}

HttpResponse ConversationsApi::detail(const ApiCall &call) const
{
    const auto group = m_context.store.find(groupsTable, call.ids.first());
    // A group the caller may not see gets the same answer as one that does not exist, so the reply
    // does not tell the two apart.
    if (!group || !seesGroup(*group, call.userId()))
        return HttpResponse::message(404, QStringLiteral("Conversation introuvable."));
    return HttpResponse::json(200, view(m_context.store, *group, call.userId()));
}

HttpResponse ConversationsApi::create(const ApiCall &call)
{
    const QJsonObject body = call.body();
    if (auto refusal = refusedGroupValues(body, true))
        return *refusal;
    const QString now = m_context.nowText();
    // The creator is also entered in "users", because the member list and its count in view() are
    // built from that array and not from "id_utilisateur".
    QJsonObject group{{QStringLiteral("id_utilisateur"), call.userId()},
                      {QStringLiteral("sujet"), body.value(QStringLiteral("sujet")).toString().trimmed()},
                      {QStringLiteral("description"), blankAsNull(body.value(QStringLiteral("description")))},
                      {QStringLiteral("photo"), QJsonValue::Null},
                      {QStringLiteral("type"), body.value(QStringLiteral("type")).toString()},
                      {QStringLiteral("statut"), 1},
                      {QStringLiteral("created_at"), now},
                      {QStringLiteral("users"), QJsonArray{memberEntry(call.user, 2)}}};
    group = m_context.store.insert(groupsTable, group);
    return saved(group, call, 201);
}

HttpResponse ConversationsApi::update(const ApiCall &call)
{
    auto group = m_context.store.find(groupsTable, call.ids.first());
    if (!group)
        return HttpResponse::message(404, QStringLiteral("Conversation introuvable."));
    // Stricter than addUser() and setRole(): a group administrator may change the members, but not
    // the subject, description or type.
    if (!ownsGroup(*group, call.userId()))
        return HttpResponse::forbidden();
    const QJsonObject body = call.body();
    if (auto refusal = refusedGroupValues(body, false))
        return *refusal;
    // Only the keys in the body are changed, and a null value counts as present: {"description":
    // null} clears the description, while a body without the key keeps it.
    if (body.contains(QStringLiteral("sujet")))
        group->insert(QStringLiteral("sujet"), body.value(QStringLiteral("sujet")).toString().trimmed());
    if (body.contains(QStringLiteral("description")))
        group->insert(QStringLiteral("description"), blankAsNull(body.value(QStringLiteral("description"))));
    if (body.contains(QStringLiteral("type")))
        group->insert(QStringLiteral("type"), body.value(QStringLiteral("type")).toString());
    return saved(*group, call);
}

HttpResponse ConversationsApi::addUser(const ApiCall &call)
{
    auto group = m_context.store.find(groupsTable, call.ids.first());
    if (!group)
        return HttpResponse::message(404, QStringLiteral("Conversation introuvable."));
    if (!managesGroup(*group, call.userId()))
        return HttpResponse::forbidden();
    const QJsonValue userId = call.body().value(QStringLiteral("id_utilisateur"));
    const auto user = userId.isDouble() ? m_context.store.find(users::table, userId.toInteger()) : std::nullopt;
    if (!user)
        return HttpResponse::validation(QStringLiteral("id_utilisateur"), QStringLiteral("Utilisateur introuvable."));
    // A member keeps the role held; a banned member comes back as a member.
    const int role = std::max(1, group_chat::roleOf(*group, recordId(*user)).value_or(1));
    // A held role 2 stays 2, while 0 and no role become 1. Without the lower bound a banned person
    // added again would stay banned; without the held role an administrator added again would be
    // demoted.
    group->insert(QStringLiteral("users"), withRole(group->value(QStringLiteral("users")).toArray(), *user, role));
    return saved(*group, call);
}

HttpResponse ConversationsApi::setRole(const ApiCall &call)
{
    auto group = m_context.store.find(groupsTable, call.ids.at(0));
    if (!group)
        return HttpResponse::message(404, QStringLiteral("Conversation introuvable."));
    if (!managesGroup(*group, call.userId()))
        return HttpResponse::forbidden();
    const qint64 memberId = call.ids.at(1);
    // Nobody can change the owner's role, and no manager can change his own. One administrator may
    // still change another.
    if (ownsGroup(*group, memberId) || memberId == call.userId())
        return HttpResponse::forbidden();
    const auto member = m_context.store.find(users::table, memberId);
    // The second test is for a missing role, not for 0, so a banned person can be given role 1
    // again. Somebody not listed must stop here, since withRole() would add him.
    if (!member || !group_chat::roleOf(*group, memberId))
        return HttpResponse::message(404, QStringLiteral("Membre introuvable."));
    const QJsonValue role = call.body().value(QStringLiteral("statut"));
    // toInt() gives 0 for a number that is not whole, so 1.5 would pass the range test as 0 and
    // ban the member. The comparison catches it, as 1.5 differs from 0, while 2 equals 2 and goes
    // on.
    if (!role.isDouble() || role.toDouble() != double(role.toInt()) || role.toInt() < 0 || role.toInt() > 2)
        return HttpResponse::validation(
            QStringLiteral("statut"),
            QStringLiteral("Le rôle doit valoir 0 (banni), 1 (membre) ou 2 (administrateur)."));
    group->insert(QStringLiteral("users"),
                  withRole(group->value(QStringLiteral("users")).toArray(), *member, role.toInt()));
    return saved(*group, call);
}

HttpResponse ConversationsApi::join(const ApiCall &call)
{
    auto group = m_context.store.find(groupsTable, call.ids.first());
    if (!group)
        return HttpResponse::message(404, QStringLiteral("Conversation introuvable."));
    // Comparing this optional with 0 holds for a banned person only, not for somebody without a
    // role. A private group refuses everybody here, its own members included.
    const std::optional<int> role = group_chat::roleOf(*group, call.userId());
    // A banned member does not come back by himself.
    if (!isPublicGroup(*group) || role == 0)
        return HttpResponse::forbidden();
    if (!role) {
        group->insert(QStringLiteral("users"), withRole(group->value(QStringLiteral("users")).toArray(), call.user, 1));
        // This has to come before saved(), whose view counts the unread messages of the person who
        // has just joined.
        group_chat::markRead(m_context, recordId(*group), call.userId());
    }
    return saved(*group, call);
}

HttpResponse ConversationsApi::leave(const ApiCall &call)
{
    auto group = m_context.store.find(groupsTable, call.ids.first());
    if (!group)
        return HttpResponse::message(404, QStringLiteral("Conversation introuvable."));
    // A banned person is no member and so cannot leave. Leaving would delete the entry with role
    // 0, and with it the ban that join() looks for.
    if (!group_chat::isMember(*group, call.userId()))
        return HttpResponse::forbidden();
    if (ownsGroup(*group, call.userId()))
        return HttpResponse::validation(QStringLiteral("id_utilisateur"),
                                        QStringLiteral("Le propriétaire ne peut pas quitter son groupe."));
    // Without an entry the person may join() a public group again, while a private one needs a
    // manager to add him.
    group->insert(QStringLiteral("users"), without(group->value(QStringLiteral("users")).toArray(), call.userId()));
    return saved(*group, call);
}

// The answer is built from the same object that was stored, so it shows the new change time and
// members. The group must already carry its id, which is why create() inserts before calling this.
HttpResponse ConversationsApi::saved(QJsonObject group, const ApiCall &call, int status)
{
    group.insert(QStringLiteral("updated_at"), m_context.nowText());
    m_context.store.replace(groupsTable, group);
    return HttpResponse::json(status, view(m_context.store, group, call.userId()));
}

} // namespace kelza::devserver
