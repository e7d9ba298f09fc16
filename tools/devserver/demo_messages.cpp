/*
 * Fills the store with private messages and group conversations whose ages are counted back from a
 * single clock reading. Control starts in addMessageStates: it completes and creates groups,
 * stores the private messages in one sorted batch, adds the demo manager's further groups, and
 * last writes lines into every conversation, so groups made earlier in the same run get theirs
 * too. Users are found by e-mail and groups by subject, and what is not found is skipped. Group
 * lines go in oldest first, because a member's read mark is the id of a message.
 */
#include "demo_messages.h"

#include "demo_media.h"
#include "group_chat.h"
#include "json_fields.h"
#include "messaging_api.h"
#include "users.h"

#include <QColor>
#include <QJsonArray>
#include <QSet>

#include <algorithm>

namespace kelza::devserver::demo_messages {

namespace {

// A private message planned by e-mail, since ids are known only once the users are stored;
// plannedMessages turns it into a PrivateMessage.
struct PrivatePlan
{
    QString from; // e-mail of the sender
    QString to;
    // Age counted back from the run's clock: 6 * day + 300 is 8940 minutes, so six days and five
    // hours ago.
    int minutesAgo;
    bool read;
    QString text;
};

const QString adminMail = QStringLiteral("admin@kelza.test");
const QString managerMail = QStringLiteral("gestionnaire@kelza.test");
const QString sergeMail = QStringLiteral("serge.yao@kelza.test");
const QString mariamMail = QStringLiteral("mariam.toure@kelza.test");
const QString yannMail = QStringLiteral("yann.kouadio@kelza.test");
const QString moussaMail = QStringLiteral("moussa.bamba@kelza.test");
const QString franckMail = QStringLiteral("franck.kessie@kelza.test");

// Minutes in a day (1440), the unit of the ages in this file; addGroupMessages also uses it as the
// limit between yesterday's lines and today's.
constexpr int day = 24 * 60;

// The demo manager has four different partners in this list. A new partner here takes one thread
// away from those managerThreadMessages fills in, as the total stays fixed.
QList<PrivatePlan> privatePlans()
{
    return {
        {sergeMail, managerMail, 6 * day + 300, true, QStringLiteral("Réunion du staff lundi à 18h au siège.")},
        {yannMail, managerMail, 5 * day + 120, true,
         QStringLiteral("Bonjour coach, je serai absent à l'entraînement de jeudi.")},
        {managerMail, yannMail, 5 * day + 90, true, QStringLiteral("Merci de prévenir, repose-toi bien.")},
        {mariamMail, adminMail, 4 * day + 200, true,
         QStringLiteral("Bonjour, pouvez-vous valider le terrain de Cocody ?")},
        {adminMail, mariamMail, 4 * day + 150, false, QStringLiteral("C'est fait, il apparaît dans la liste.")},
        {adminMail, managerMail, 3 * day + 60, true,
         QStringLiteral("La Coupe des Communes démarre le mois prochain : pensez à inscrire vos équipes.")},
        {managerMail, adminMail, 3 * day + 20, true, QStringLiteral("C'est noté, je m'en occupe cette semaine.")},
        {moussaMail, managerMail, 2 * day + 45, false,
         QStringLiteral("<b>Important</b> : le terrain est fermé <i>samedi</i> <script>alert(1)</script> &amp; "
                        "l'entraînement est déplacé.")},
        {yannMail, managerMail, day + 30, false,
         QStringLiteral("Coach, j'ai repris la course cette semaine et je me sens beaucoup mieux. Je pense pouvoir "
                        "être disponible pour le match de dimanche si le staff médical est d'accord, qu'en "
                        "pensez-vous ?")},
        {franckMail, adminMail, 50, false, QStringLiteral("Mon compte est bloqué depuis hier, pouvez-vous vérifier ?")},
        {moussaMail, managerMail, 15, false, QStringLiteral("Tu as vu mon message ?")},
    };
}

// The group messages of one conversation, oldest first: who writes (index in the member
// list) and when.
struct GroupLine
{
    // Position in the conversation's "users" array, not a user id. It must stay below 3 in the
    // fixed lines, as addGroupMessages asks for no more than three members.
    int member;
    int minutesAgo;
    QString text;
};

// Stored in this order without sorting, so ages must go down and stay above 10 minutes, the age of
// the line addGroupMessages appends. The first four are at least a day old and count as read by
// all; the last two are from today.
const QList<GroupLine> groupLines = {
    {0, day + 180, QStringLiteral("Bonjour à tous !")},
    {0, day + 179, QStringLiteral("Le programme de la semaine est en ligne.")},
    {0, day + 177, QStringLiteral("Merci de confirmer votre présence avant ce soir.")},
    {1, day + 120, QStringLiteral("Présent, merci.")},
    {2, 40, QStringLiteral("Je serai là aussi.")},
    {2, 39, QStringLiteral("Quelqu'un peut m'emmener ?")},
};

// An unknown e-mail gives nullopt, which lets plannedMessages drop the message instead of storing
// an id that belongs to nobody.
std::optional<qint64> userIdByMail(const RecordStore &store, const QString &mail)
{
    const auto user = users::findByEmail(store, mail);
    return user ? std::optional<qint64>(recordId(*user)) : std::nullopt;
}

// One private message to store, between two users.
struct PrivateMessage
{
    qint64 from;
    qint64 to;
    int minutesAgo;
    bool read;
    QString text;
};

// The planned private messages between the users they name.
QList<PrivateMessage> plannedMessages(const RecordStore &store)
{
    QList<PrivateMessage> messages;
    for (const PrivatePlan &plan : privatePlans()) {
        const auto from = userIdByMail(store, plan.from);
        const auto to = userIdByMail(store, plan.to);
        // Both ends must exist; a plan that names a missing user is left out and the others are
        // still stored.
        if (from && to)
            messages.append({*from, *to, plan.minutesAgo, plan.read, plan.text});
    }
    return messages;
}

// Stores the messages oldest first, so that their ids follow the time they were sent.
void addPrivateMessages(ServerContext &context, QList<PrivateMessage> messages, const QDateTime &now)
{
    // The larger age comes first, so a message 8940 minutes old is inserted before one 15 minutes
    // old. The sort is stable: messages of equal age keep their list order.
    std::stable_sort(messages.begin(), messages.end(), [](const PrivateMessage &left, const PrivateMessage &right) {
        return left.minutesAgo > right.minutesAgo;
    });
    for (const PrivateMessage &message : std::as_const(messages)) {
        // An age of 15 minutes becomes -900 seconds. The LL suffix makes the product 64-bit, as
        // addSecs takes a qint64.
        const QString sent = ServerContext::timestamp(now.addSecs(-60LL * message.minutesAgo));
        context.store.insert(MessagingApi::table,
                             {{QStringLiteral("id_expediteur"), message.from},
                              {QStringLiteral("id_destinataire"), message.to},
                              {QStringLiteral("message"), message.text},
                              {QStringLiteral("statut"), message.read ? 1 : 0},
                              {QStringLiteral("fichier"), QJsonValue::Null},
                              {QStringLiteral("created_at"), sent},
                              {QStringLiteral("updated_at"), sent}});
    }
}

// The members' ids of a conversation, in its list order.
QList<qint64> memberIds(const QJsonObject &conversation)
{
    // The order must be kept, since GroupLine::member indexes this list. A conversation without
    // "users" gives an empty list, which addGroupMessages then turns away.
    QList<qint64> ids;
    for (const QJsonValue &member : conversation.value(QStringLiteral("users")).toArray())
        ids.append(intOf(member.toObject(), QStringLiteral("id")));
    return ids;
}

// The conversation's messages; its last line is the text its record already shows. Every
// member has read yesterday's messages, the second member everything.
void addGroupMessages(ServerContext &context, QJsonObject conversation, const QDateTime &now)
{
    const qint64 conversationId = recordId(conversation);
    const QList<qint64> members = memberIds(conversation);
    // The fixed lines speak for members 0 to 2, so a smaller group would be indexed out of range.
    // Such a group keeps its record as it was, "last_message" included.
    if (members.size() < 3)
        return;
    // A copy, because the line appended below belongs to this conversation alone.
    QList<GroupLine> lines = groupLines;
    const QJsonObject shown = conversation.value(QStringLiteral("last_message")).toObject();
    if (!shown.isEmpty()) {
        const qint64 author = intOf(shown, QStringLiteral("id_utilisateur"));
        // indexOf gives -1 when the author is not in the member list; max turns that into 0, so
        // the first member speaks instead. At 10 minutes old the line stays the newest, after the
        // one at 39.
        lines.append({int(std::max<qsizetype>(0, members.indexOf(author))), 10,
                      shown.value(QStringLiteral("message")).toString()});
    }
    // Id of the newest line that is at least a day old, used below as the read mark. The lines
    // aged 1620 to 1560 minutes move it forward; those at 40, 39 and 10 do not.
    qint64 lastOfYesterday = 0;
    // Overwritten by each line, so after the loop it holds the time of the last one and becomes
    // the conversation's "updated_at".
    QString newest;
    for (const GroupLine &line : std::as_const(lines)) {
        newest = ServerContext::timestamp(now.addSecs(-60LL * line.minutesAgo));
        const QJsonObject stored = context.store.insert(group_chat::messagesTable,
                                                        {{QStringLiteral("id_utilisateur"), members[line.member]},
                                                         {QStringLiteral("id_conversation"), conversationId},
                                                         {QStringLiteral("message"), line.text},
                                                         {QStringLiteral("fichier"), QJsonValue::Null},
                                                         {QStringLiteral("statut"), 0},
                                                         {QStringLiteral("created_at"), newest}});
        if (line.minutesAgo >= day)
            lastOfYesterday = recordId(stored);
    }
    // Runs after all lines are stored, so that markRead for the second member covers them. The
    // others get a mark that leaves today's lines after it: three when the record had a last
    // message, otherwise two.
    for (qsizetype i = 0; i < members.size(); ++i) {
        if (i == 1) {
            group_chat::markRead(context, conversationId, members[i]);
            continue;
        }
        context.store.insert(group_chat::readsTable,
                             {{QStringLiteral("id_conversation"), conversationId},
                              {QStringLiteral("id_utilisateur"), members[i]},
                              {QStringLiteral("last_read_id"), lastOfYesterday}});
    }
    // The text of "last_message" is now a stored line and the read marks are rows of their own, so
    // the copies in the record are dropped. `conversation` is a local copy: nothing changes in the
    // store until replace.
    conversation.remove(QStringLiteral("last_message"));
    conversation.remove(QStringLiteral("unread_count"));
    conversation.insert(QStringLiteral("updated_at"), newest);
    context.store.replace(group_chat::conversationsTable, conversation);
}

// Exact, case-sensitive match on the subject; the first group found wins. The result is a copy, so
// callers must write their changes back with replace.
std::optional<QJsonObject> groupNamed(const RecordStore &store, const QString &subject)
{
    return store.findFirst(group_chat::conversationsTable, [&subject](const QJsonObject &group) {
        return group.value(QStringLiteral("sujet")).toString() == subject;
    });
}

// The member list with `mail`'s user given `role` (added at the end when missing).
QJsonArray withDemoRole(const RecordStore &store, QJsonArray members, const QString &mail, int role)
{
    // An unknown e-mail returns the list unchanged, so callers can chain calls without checking
    // each user.
    const auto user = users::findByEmail(store, mail);
    if (!user)
        return members;
    // A user already in the list keeps their position and other fields, and only "pivot" is
    // replaced. The position matters because group lines pick their author by index. at() returns
    // a copy, hence the write back into the array.
    for (qsizetype i = 0; i < members.size(); ++i) {
        QJsonObject member = members.at(i).toObject();
        if (intOf(member, QStringLiteral("id")) == recordId(*user)) {
            member.insert(QStringLiteral("pivot"), QJsonObject{{QStringLiteral("statut"), role}});
            members.replace(i, member);
            return members;
        }
    }
    QJsonObject member = users::personRef(*user);
    member.insert(QStringLiteral("pivot"), QJsonObject{{QStringLiteral("statut"), role}});
    members.append(member);
    return members;
}

// What addGroup needs to create a conversation. `type` is a QJsonValue so that it can hold a text
// such as "public" or an explicit null.
struct NewGroup
{
    QString subject;
    QJsonValue type;
    QString ownerMail;
    // Must not repeat ownerMail: withDemoRole would find the owner in the list and lower the role
    // from 2 to 1.
    QList<QString> memberMails; // members after the owner, who administers the group
    bool withPhoto;
};

void addGroup(ServerContext &context, const NewGroup &plan, const QString &mediaRoot)
{
    // Without its owner the group is not created at all, whereas a missing member is merely left
    // out.
    const auto owner = users::findByEmail(context.store, plan.ownerMail);
    if (!owner)
        return;
    // Starting from an empty list puts the owner at index 0 with role 2, so the owner speaks the
    // first group lines; the others follow with role 1.
    QJsonArray members = withDemoRole(context.store, {}, plan.ownerMail, 2);
    for (const QString &mail : plan.memberMails)
        members = withDemoRole(context.store, members, mail, 1);
    // Eight days back is older than any group line, the oldest being a little over one day, so no
    // message comes before its group.
    const QString created = ServerContext::timestamp(context.now().addDays(-8));
    QJsonObject group = context.store.insert(group_chat::conversationsTable,
                                             {{QStringLiteral("id_utilisateur"), recordId(*owner)},
                                              {QStringLiteral("sujet"), plan.subject},
                                              {QStringLiteral("description"), QJsonValue::Null},
                                              {QStringLiteral("photo"), QJsonValue::Null},
                                              {QStringLiteral("type"), plan.type},
                                              {QStringLiteral("statut"), 1},
                                              {QStringLiteral("created_at"), created},
                                              {QStringLiteral("updated_at"), created},
                                              {QStringLiteral("owner"), users::personRef(*owner)},
                                              {QStringLiteral("users"), members}});
    if (plan.withPhoto) {
        // The file name holds the record's id, so the group is inserted with a null photo first
        // and completed here. Group 7 would get conversations/groupe_7.png.
        group.insert(
            QStringLiteral("photo"),
            orNull(demo_media::writeBadge(mediaRoot, QStringLiteral("conversations/groupe_%1.png").arg(recordId(group)),
                                          QColor(22, 163, 74), QColor(11, 37, 64))));
    }
    context.store.replace(group_chat::conversationsTable, group);
}

// Changes the two existing groups only when their subjects are found, then creates two more. It
// must run before addManagerGroups, which counts the demo manager's groups as they stand.
void addGroupStates(ServerContext &context, const QString &mediaRoot)
{
    if (auto staff = groupNamed(context.store, QStringLiteral("Staff ES Plateau"))) {
        QJsonArray members = staff->value(QStringLiteral("users")).toArray();
        members = withDemoRole(context.store, members, QStringLiteral("souleymane.traore@kelza.test"), 1);
        members = withDemoRole(context.store, members, QStringLiteral("arnaud.gbagbo@kelza.test"), 1);
        // Role 0 marks the banned member, who stays in the list.
        members = withDemoRole(context.store, members, QStringLiteral("christian.nguessan@kelza.test"), 0);
        staff->insert(QStringLiteral("users"), members);
        staff->insert(QStringLiteral("photo"),
                      orNull(demo_media::writeBadge(mediaRoot,
                                                    QStringLiteral("conversations/groupe_%1.png").arg(recordId(*staff)),
                                                    QColor(243, 124, 32), QColor(20, 120, 60))));
        context.store.replace(group_chat::conversationsTable, *staff);
    }
    if (auto cadets = groupNamed(context.store, QStringLiteral("Parents des Cadets"))) {
        // Role 2 makes the demo manager an administrator; the owner fields of the record are left
        // alone.
        cadets->insert(QStringLiteral("users"),
                       withDemoRole(context.store, cadets->value(QStringLiteral("users")).toArray(), managerMail, 2));
        context.store.replace(group_chat::conversationsTable, *cadets);
    }
    addGroup(context,
             {QStringLiteral("Supporters de l'ES Plateau"),
              QStringLiteral("public"),
              sergeMail,
              {yannMail, moussaMail},
              true},
             mediaRoot);
    addGroup(context,
             {QStringLiteral("Covoiturage du samedi"), QJsonValue::Null, moussaMail, {managerMail, franckMail}, false},
             mediaRoot);
}

// The people the planned private messages involve, and those of them who write with the demo
// manager.
QSet<QString> plannedMails(bool withManagerOnly)
{
    // A set, so a partner with several messages counts once. With `withManagerOnly` it holds just
    // the other end of each of the manager's messages, four in all; otherwise it holds everyone
    // named, the manager included.
    QSet<QString> mails;
    for (const PrivatePlan &plan : privatePlans()) {
        if (!withManagerOnly) {
            mails << plan.from << plan.to;
        } else if (plan.from == managerMail || plan.to == managerMail) {
            mails << (plan.from == managerMail ? plan.to : plan.from);
        }
    }
    return mails;
}

const QStringList crowdTexts = {
    QStringLiteral("Bonjour coach, le maillot numéro 10 est-il encore libre ?"),
    QStringLiteral("Merci pour la séance d'hier."),
    QStringLiteral("Je peux aider pour l'arbitrage samedi."),
    QStringLiteral("À quelle heure est le rendez-vous au stade ?"),
};

// The messages that fill the demo manager's threads up to `threads`, with users in the
// directory's order, older than the planned ones; the users after them keep no thread with
// him, to start new ones with.
QList<PrivateMessage> managerThreadMessages(const RecordStore &store, qsizetype threads)
{
    const auto manager = users::findByEmail(store, managerMail);
    if (!manager)
        return {};
    const qint64 managerId = recordId(*manager);
    const QSet<QString> planned = plannedMails(false);
    // With 15 threads asked and four planned partners, 11 are left to fill. The value is signed:
    // when the planned ones already suffice it is zero or less and the loop stops at once.
    const qsizetype wanted = threads - plannedMails(true).size();
    QList<PrivateMessage> messages;
    for (const QJsonObject &user : store.all(users::table)) {
        // Counts the messages made so far, one per user and so one per thread. Skipped users do
        // not advance it, which keeps the alternation below regular.
        const qsizetype step = messages.size();
        if (step >= wanted)
            break;
        const qint64 id = recordId(user);
        // Leaves out everyone the plans name, even those who write only with the administrator. A
        // user without e-mail reads as an empty text, is not in the set and can be chosen.
        if (id == managerId || planned.contains(user.value(QStringLiteral("email")).toString()))
            continue;
        // Even steps are written by the user, odd ones by the manager. Ages start at 7 * day, so
        // step 0 is 10080 minutes old and step 10 is 11050, both beyond the oldest planned message
        // at 8940. Steps 0, 3, 6 and 9 stay unread, and the texts start again at step 4.
        const bool received = step % 2 == 0;
        messages.append({received ? id : managerId, received ? managerId : id, int(7 * day + 97 * step), step % 3 != 0,
                         crowdTexts.at(step % crowdTexts.size())});
    }
    return messages;
}

// Private groups the demo manager is a member of, owned by other users, up to `groups` in all.
void addManagerGroups(ServerContext &context, const QString &mediaRoot, qsizetype groups)
{
    const QStringList subjects = {
        QStringLiteral("Bénévoles du club"),
        QStringLiteral("Commission technique"),
        QStringLiteral("Défenseurs centraux"),
        QStringLiteral("Entraîneurs des jeunes"),
        QStringLiteral("Filles U17"),
        QStringLiteral("Gardiens de but"),
        QStringLiteral("Intendance et matériel"),
        QStringLiteral("Jeunes arbitres"),
        QStringLiteral("Navette du mercredi"),
        QStringLiteral("Tournoi de Yopougon"),
        QStringLiteral("Vidéo et tactique"),
    };
    const QStringList owners = {sergeMail, mariamMail, yannMail, moussaMail, franckMail};
    const auto manager = users::findByEmail(context.store, managerMail);
    if (!manager)
        return;
    const auto isMember = [managerId = recordId(*manager)](const QJsonObject &group) {
        for (const QJsonValue &member : group.value(QStringLiteral("users")).toArray())
            if (intOf(member.toObject(), QStringLiteral("id")) == managerId)
                return true;
        return false;
    };
    // Counts the memberships already stored, including those addGroupStates has just made, so that
    // only the difference is created.
    qsizetype count = 0;
    for (const QJsonObject &group : context.store.all(group_chat::conversationsTable))
        count += isMember(group) ? 1 : 0;
    // Ends when the count is reached or the eleven subjects are used up, whichever comes first.
    for (qsizetype i = 0; i < subjects.size() && count < groups; ++i, ++count) {
        const QString owner = owners.at(i % owners.size());
        // The next owner in the cycle, so never the same as `owner`: for i = 4 the last one owns
        // the group and the first one joins it. With the manager that makes three members, the
        // least addGroupMessages accepts.
        const QString other = owners.at((i + 1) % owners.size());
        // Private, so that the directory of users outside them stays as it was.
        const QJsonValue type = i % 2 == 0 ? QJsonValue(QStringLiteral("prive")) : QJsonValue(QJsonValue::Null);
        addGroup(context, {subjects.at(i), type, owner, {managerMail, other}, i % 4 == 0}, mediaRoot);
    }
}

} // namespace

void addMessageStates(ServerContext &context, const QString &mediaRoot)
{
    // Read once and shared, so private and group messages have ages measured from the same moment.
    const QDateTime now = context.now();
    addGroupStates(context, mediaRoot);
    // The manager's filler threads and the planned messages go in one call, because the sort by
    // age works only within the list it is given.
    addPrivateMessages(context,
                       managerThreadMessages(context.store, managerThreadCount) + plannedMessages(context.store), now);
    addManagerGroups(context, mediaRoot, managerGroupCount);
    for (const QJsonObject &conversation : context.store.all(group_chat::conversationsTable))
        addGroupMessages(context, conversation, now);
}

} // namespace kelza::devserver::demo_messages
