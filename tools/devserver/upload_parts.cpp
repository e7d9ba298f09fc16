#include "upload_parts.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <functional>

namespace kelza::devserver {

namespace {

enum class PartKind { File, Text };

// One part of a multipart/form-data body: its headers (in lower case) and its content.
struct Part
{
    QByteArray headers;
    QByteArray content;

    bool isFile() const { return headers.contains("filename="); }
    bool isNamed(const QByteArray &name) const { return headers.contains("name=\"" + name.toLower() + "\""); }
    // The name its headers give; empty when they give none.
    QByteArray name() const
    {
        const QByteArray key = "; name=\"";
        const qsizetype start = headers.indexOf(key);
        if (start < 0)
            return {};
        const qsizetype end = headers.indexOf('"', start + key.size());
        return end < 0 ? QByteArray() : headers.mid(start + key.size(), end - start - key.size());
    }
};

// Calls `visit` with each part of a multipart/form-data body, in order, until it answers
// true; nothing when the body is not multipart.
void forEachPart(const HttpRequest &request, const std::function<bool(const Part &)> &visit)
{
    const QByteArray contentType = request.header("content-type");
    if (!contentType.trimmed().toLower().startsWith("multipart/form-data"))
        return;
    QByteArray boundary;
    for (const QByteArray &parameter : contentType.split(';')) {
        const QByteArray trimmed = parameter.trimmed();
        if (trimmed.toLower().startsWith("boundary="))
            boundary = trimmed.mid(9);
    }
    if (boundary.size() >= 2 && boundary.startsWith('"') && boundary.endsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    if (boundary.isEmpty())
        return;
    const QByteArray delimiter = "--" + boundary;
    const QByteArray &body = request.body;
    qsizetype start = body.indexOf(delimiter);
    while (start >= 0) {
        const qsizetype headersStart = start + delimiter.size() + 2;
        const qsizetype next = body.indexOf("\r\n" + delimiter, headersStart);
        if (next < 0)
            return;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", headersStart);
        if (headersEnd >= 0 && headersEnd < next) {
            const Part part{body.mid(headersStart, headersEnd - headersStart).toLower(),
                            body.mid(headersEnd + 4, next - headersEnd - 4)};
            if (visit(part))
                return;
        }
        start = next + 2;
    }
}

// The content of the first part `name` of that kind (a file part carries a file name, a
// text part none); none when the body is not multipart or has no such part.
std::optional<QByteArray> findPart(const HttpRequest &request, const QByteArray &name, PartKind kind)
{
    std::optional<QByteArray> found;
    forEachPart(request, [&](const Part &part) {
        if (!part.isNamed(name) || part.isFile() != (kind == PartKind::File))
            return false;
        found = part.content;
        return true;
    });
    return found;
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

QJsonObject textParts(const HttpRequest &request)
{
    QJsonObject fields;
    forEachPart(request, [&fields](const Part &part) {
        const QString name = QString::fromUtf8(part.name());
        if (!part.isFile() && !fields.contains(name))
            fields.insert(name, QString::fromUtf8(part.content));
        return false;
    });
    return fields;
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
