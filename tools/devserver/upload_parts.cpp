#include "upload_parts.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace kelza::devserver {

namespace {

enum class PartKind { File, Text };

// The content of the first part `name` of that kind (a file part carries a file name, a
// text part none) of a multipart/form-data body; none when the body is not multipart or
// has no such part.
std::optional<QByteArray> findPart(const HttpRequest &request, const QByteArray &name, PartKind kind)
{
    const QByteArray contentType = request.header("content-type");
    if (!contentType.trimmed().toLower().startsWith("multipart/form-data"))
        return std::nullopt;
    QByteArray boundary;
    for (const QByteArray &parameter : contentType.split(';')) {
        const QByteArray trimmed = parameter.trimmed();
        if (trimmed.toLower().startsWith("boundary="))
            boundary = trimmed.mid(9);
    }
    if (boundary.size() >= 2 && boundary.startsWith('"') && boundary.endsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    if (boundary.isEmpty())
        return std::nullopt;
    const QByteArray delimiter = "--" + boundary;
    const QByteArray &body = request.body;
    qsizetype start = body.indexOf(delimiter);
    while (start >= 0) {
        const qsizetype headersStart = start + delimiter.size() + 2;
        const qsizetype next = body.indexOf("\r\n" + delimiter, headersStart);
        if (next < 0)
            return std::nullopt;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", headersStart);
        if (headersEnd >= 0 && headersEnd < next) {
            const QByteArray headers = body.mid(headersStart, headersEnd - headersStart).toLower();
            const bool isFile = headers.contains("filename=");
            if (headers.contains("name=\"" + name.toLower() + "\"") && isFile == (kind == PartKind::File))
                return body.mid(headersEnd + 4, next - headersEnd - 4);
        }
        start = next + 2;
    }
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> filePart(const HttpRequest &request, const QByteArray &name)
{
    return findPart(request, name, PartKind::File);
}

std::optional<QString> textPart(const HttpRequest &request, const QByteArray &name)
{
    const std::optional<QByteArray> value = findPart(request, name, PartKind::Text);
    if (!value)
        return std::nullopt;
    return QString::fromUtf8(*value);
}

// The file extension of an image, told by its first bytes; empty for anything else.
QString imageExtension(const QByteArray &data)
{
    if (data.startsWith("\x89PNG\r\n\x1a\n"))
        return QStringLiteral("png");
    if (data.startsWith("\xff\xd8\xff"))
        return QStringLiteral("jpg");
    if (data.startsWith("GIF87a") || data.startsWith("GIF89a"))
        return QStringLiteral("gif");
    if (data.size() >= 12 && data.startsWith("RIFF") && data.mid(8, 4) == "WEBP")
        return QStringLiteral("webp");
    return {};
}

bool storeMediaFile(const QString &mediaRoot, const QString &relativePath, const QByteArray &data)
{
    const QString path = QDir(mediaRoot).filePath(relativePath);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

} // namespace kelza::devserver
