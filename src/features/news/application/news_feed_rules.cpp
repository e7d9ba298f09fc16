/*
 * Derives what the news pages show from a post, without keeping state. The search and the excerpt
 * both work on the body stripped of its HTML. isListed lower-cases only the post's side, so its
 * query must already have gone through searchKey.
 */
#include "features/news/application/news_feed_rules.h"

#include "shared/utils/html_sanitizer.h"
#include "shared/utils/html_text.h"

namespace kelza::news_feed {

namespace {

const QString kUnknownAuthor = QStringLiteral("Utilisateur #");

} // namespace

QString searchKey(const QString &typed)
{
    return typed.trimmed().toLower();
}

bool isListed(const News &post, const QString &query)
{
    if (post.statut != 1)
        return false;
    return query.isEmpty() || stripHtml(post.contenu).toLower().contains(query);
}

bool listedBefore(const News &a, const News &b)
{
    const QString aCreated = a.createdAt.value_or(QString());
    const QString bCreated = b.createdAt.value_or(QString());
    if (aCreated != bCreated)
        return aCreated > bCreated;
    // Two posts with the same time and id compare false both ways, as a sort's ordering requires.
    return a.id > b.id;
}

QString authorName(const News &post)
{
    if (post.author) {
        QString name = post.author->fullName();
        if (!name.isEmpty())
            return name;
    }
    return kUnknownAuthor + QString::number(post.idUtilisateur);
}

QString commentAuthorName(const NewsComment &comment)
{
    if (comment.user)
        return comment.user->fullName();
    return kUnknownAuthor + QString::number(comment.idUtilisateur);
}

QString excerpt(const News &post)
{
    return truncateWords(stripHtml(post.contenu), excerptWords);
}

std::optional<QUrl> coverAddress(const News &post, const QString &mediaBaseUrl)
{
    const std::optional<QString> source = firstImageFromHtml(post.contenu);
    if (!source)
        return std::nullopt;
    // mediaHostPictures returns a function for this base address, applied here at once to the
    // source found; its answer can still be empty.
    return mediaHostPictures(mediaBaseUrl)(*source);
}

} // namespace kelza::news_feed
