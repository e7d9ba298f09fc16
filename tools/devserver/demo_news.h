#pragma once

#include "server_context.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

namespace kelza::devserver::demo_news {

// The demo posts, their comments and likes, written by `people` (the demo users: the
// administrator first, then the demo manager, then the others), each change stamped with
// `stamp`. `banner` is the media path of the picture the posts show.
//
// Every state of the news screens can be seen: a post of the demo manager and one he
// likes, comments on several posts (one whose author is gone, so it comes without
// "user"), a post made of a picture alone, one of more than 50 words, one holding HTML
// entities, and an unpublished post of the demo manager that only he receives.
void addNews(ServerContext &context, const QList<QJsonObject> &people, const QString &banner,
             const std::function<QString()> &stamp);

} // namespace kelza::devserver::demo_news
