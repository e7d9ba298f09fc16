#pragma once

#include "features/news/data/models/news.h"

#include <QString>
#include <QUrl>

#include <optional>

// What the news pages show of a post: which posts the feed lists and in what order, the
// names, the excerpt and the cover.
namespace kelza::news_feed {

// The words of a post's excerpt before "…".
constexpr int excerptWords = 50;

// The search as the feed applies it: the typed text trimmed and lower-cased.
QString searchKey(const QString &typed);
// Whether the feed lists `post` for `query` (a search key; empty: no search): published, and
// its body's plain text, lower-cased, contains the query. The author is not searched, and
// accented letters match only themselves.
bool isListed(const News &post, const QString &query);
// The feed's order: the greatest creation time (compared as text) first, posts without one
// last; of equal times, the greatest id first.
bool listedBefore(const News &a, const News &b);

// The author's full name, or "Utilisateur #" and the author's id when it is empty or unknown.
QString authorName(const News &post);
// The names of the comment's author, possibly empty; "Utilisateur #" and the author's id
// only when the comment comes without its author.
QString commentAuthorName(const NewsComment &comment);
// The first words of the body's plain text, "…" after them when there are more.
QString excerpt(const News &post);
// The address of the body's first picture, when it lies on the media host under
// `mediaBaseUrl` (the only host pictures of posts are fetched from).
std::optional<QUrl> coverAddress(const News &post, const QString &mediaBaseUrl);

} // namespace kelza::news_feed
