#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace kelza {

// A path template such as "/teams/:id/members": literal segments match themselves, a
// ":name" segment matches any one non-empty segment and binds its (percent-decoded) text.
// A template always matches the whole path.
class RouteTemplate
{
public:
    explicit RouteTemplate(const QString &pattern);

    const QString &pattern() const { return m_pattern; }

    // The bound parameters when `path` (no query string) matches; none otherwise.
    std::optional<QHash<QString, QString>> match(QStringView path) const;

    // "/teams/" -> "/teams", "" -> "/": the form every path is matched in.
    static QString canonicalPath(QStringView path);

private:
    static QStringList segmentsOf(QStringView path);

    QString m_pattern;
    QStringList m_segments;
};

} // namespace kelza
