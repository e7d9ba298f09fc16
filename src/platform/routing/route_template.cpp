#include "platform/routing/route_template.h"

#include <QUrl>

namespace kelza {

RouteTemplate::RouteTemplate(const QString &pattern)
    : m_pattern(pattern)
    , m_segments(segmentsOf(canonicalPath(pattern)))
{ }

QString RouteTemplate::canonicalPath(QStringView path)
{
    if (path.isEmpty())
        return QStringLiteral("/");
    if (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path.toString();
}

QStringList RouteTemplate::segmentsOf(QStringView path)
{
    // "/" has no segment; "/a/b" has "a" and "b".
    if (path == u"/")
        return {};
    QStringList segments = path.toString().split(u'/');
    if (!segments.isEmpty() && segments.first().isEmpty())
        segments.removeFirst();
    return segments;
}

std::optional<QHash<QString, QString>> RouteTemplate::match(QStringView path) const
{
    const QStringList segments = segmentsOf(canonicalPath(path));
    if (segments.size() != m_segments.size())
        return std::nullopt;
    QHash<QString, QString> parameters;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QString &expected = m_segments.at(i);
        const QString &actual = segments.at(i);
        if (expected.startsWith(u':')) {
            if (actual.isEmpty())
                return std::nullopt;
            parameters.insert(expected.mid(1), QUrl::fromPercentEncoding(actual.toUtf8()));
        } else if (expected != actual) {
            return std::nullopt;
        }
    }
    return parameters;
}

} // namespace kelza
