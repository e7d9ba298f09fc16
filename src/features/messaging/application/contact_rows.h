#pragma once

#include "features/messaging/data/models/conversation.h"
#include "features/messaging/data/models/message_thread.h"

#include <QList>
#include <QString>

// What the rows of the messaging home show of a private thread or a group, and which of them
// a search keeps.
namespace kelza::contact_rows {

// The search as it filters: the field's text trimmed and lower-cased.
QString normalizedQuery(const QString &text);

// Whether the other person's full name, lower-cased, holds `query` (already normalized);
// every thread for "".
bool threadMatches(const MessageThread &thread, const QString &query);
// The same on the group's subject (an absent one counts as "").
bool groupMatches(const Conversation &group, const QString &query);

// The group's name: its subject, or "Groupe".
QString groupTitle(const Conversation &group);
// How many members a group has: "users_count", else the length of "users", else 0.
qint64 memberCount(const Conversation &group);
// Under a group's name: the last message's author's first names, ": " and its text; without
// a last message the member count and " participant(s)".
QString groupSubtitle(const Conversation &group);

// The unread messages of a whole list.
qint64 unreadTotal(const QList<MessageThread> &threads);
qint64 unreadTotal(const QList<Conversation> &groups);

} // namespace kelza::contact_rows
