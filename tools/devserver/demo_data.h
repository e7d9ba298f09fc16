#pragma once

#include "server_context.h"

#include <QList>
#include <QString>

namespace kelza::devserver::demo_data {

// A demo account that can sign in (demo data, printed at start and in the README).
struct Account
{
    QString role;
    QString name;
    QString email;
    QString telephone;
    QString password;
};

QList<Account> accounts();

// Empties the records and fills them with a small club platform in French: clubs
// and their teams with players, fields, competitions, matches, activities, news,
// group conversations and notifications for the demo accounts. Pictures go under
// mediaRoot when it is set.
void fill(ServerContext &context, const QString &mediaRoot);

} // namespace kelza::devserver::demo_data
