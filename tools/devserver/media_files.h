#pragma once

#include "http_message.h"

#include <QString>

namespace kelza::devserver {

// Serves the files of one folder read-only: "/storage/teams/a.png" reads
// <root>/teams/a.png. Paths that leave the folder are refused.
class MediaFiles
{
public:
    explicit MediaFiles(QString root)
        : m_root(std::move(root))
    { }

    QString root() const { return m_root; }
    HttpResponse serve(const QString &relativePath) const;

private:
    QString m_root;
};

} // namespace kelza::devserver
