#include "shared/utils/media_url.h"

#include "core/constants/api_constants.h"

#include <QStringList>

namespace kelza {

std::optional<QString> mediaUrl(const std::optional<QString> &path)
{
    return mediaUrl(path, ApiConstants::mediaBaseUrl());
}

std::optional<QString> mediaUrl(const std::optional<QString> &path, const QString &mediaBaseUrl)
{
    if (!path)
        return std::nullopt;
    QString relative = path->trimmed();
    if (relative.isEmpty())
        return std::nullopt;
    if (relative.startsWith(u"http://") || relative.startsWith(u"https://"))
        return relative;
    if (relative.startsWith(u'/'))
        relative.remove(0, 1);
    if (!relative.startsWith(u"storage/"))
        relative.prepend(u"storage/");
    return mediaBaseUrl + u'/' + relative;
}

namespace {

QString firstCharacterUpper(const QString &word)
{
    const qsizetype length = word.at(0).isHighSurrogate() && word.size() > 1 ? 2 : 1;
    return word.left(length).toUpper();
}

} // namespace

QString initialsOf(const QString &name)
{
    const QStringList words = name.simplified().split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("?");
    QString initials = firstCharacterUpper(words.at(0));
    if (words.size() > 1)
        initials += firstCharacterUpper(words.at(1));
    return initials;
}

} // namespace kelza
