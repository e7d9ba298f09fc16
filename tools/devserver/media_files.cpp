#include "media_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kelza::devserver {

namespace {

QByteArray contentTypeOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return "image/png";
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return "image/jpeg";
    if (suffix == QLatin1String("gif"))
        return "image/gif";
    if (suffix == QLatin1String("webp"))
        return "image/webp";
    if (suffix == QLatin1String("svg"))
        return "image/svg+xml";
    return "application/octet-stream";
}

HttpResponse fileNotFound()
{
    return HttpResponse::message(404, QStringLiteral("Fichier introuvable."));
}

} // namespace

HttpResponse MediaFiles::serve(const QString &relativePath) const
{
    const QStringList segments = relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &segment : segments) {
        if (segment == QLatin1String("..") || segment == QLatin1String(".") || segment.contains(QLatin1Char('\\')))
            return fileNotFound();
    }
    const QString root = QFileInfo(m_root).canonicalFilePath();
    const QString path = QFileInfo(m_root + QLatin1Char('/') + segments.join(QLatin1Char('/'))).canonicalFilePath();
    if (root.isEmpty() || path.isEmpty() || !path.startsWith(root + QLatin1Char('/')) || !QFileInfo(path).isFile())
        return fileNotFound();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fileNotFound();
    return {200, contentTypeOf(path), file.readAll()};
}

} // namespace kelza::devserver
