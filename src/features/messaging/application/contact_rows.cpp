/*
 * Works out the texts, counts and search matches of the messaging home from threads and groups
 * already loaded, keeping no state. The query must go through normalizedQuery first, because the
 * match functions lower-case only the name or subject they search.
 */
#include "features/messaging/application/contact_rows.h"

namespace kelza::contact_rows {

QString normalizedQuery(const QString &text)
{
    return text.trimmed().toLower();
}

bool threadMatches(const MessageThread &thread, const QString &query)
{
    return thread.user.fullName().toLower().contains(query);
}

bool groupMatches(const Conversation &group, const QString &query)
{
    return group.sujet.value_or(QString()).toLower().contains(query);
}

QString groupTitle(const Conversation &group)
{
    return group.sujet.value_or(QStringLiteral("Groupe"));
}

qint64 memberCount(const Conversation &group)
{
    // A count that is present wins even when it is 0; the list's length serves only when there is
    // none.
    if (group.usersCount)
        return *group.usersCount;
    return group.users ? group.users->size() : 0;
}

QString groupSubtitle(const Conversation &group)
{
    if (!group.lastMessage)
        return QString::number(memberCount(group)) + QStringLiteral(" participant(s)");
    const GroupMessage &last = *group.lastMessage;
    // An unknown author, or one without first names, leaves an empty prefix: the line then reads
    // ": Bonjour".
    const QString author = last.author ? last.author->prenoms.value_or(QString()) : QString();
    return author + QStringLiteral(": ") + last.message;
}

qint64 unreadTotal(const QList<MessageThread> &threads)
{
    qint64 total = 0;
    for (const MessageThread &thread : threads)
        total += thread.unreadCount;
    return total;
}

qint64 unreadTotal(const QList<Conversation> &groups)
{
    qint64 total = 0;
    for (const Conversation &group : groups)
        total += group.unreadCount;
    return total;
}

} // namespace kelza::contact_rows
