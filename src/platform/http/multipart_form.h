#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace kelza::http {

// A multipart/form-data body built by the caller: text fields and files read
// from disk when the form is sent. A form is sent at most once: copies share
// that state, and sending it again fails (a resent body would go out empty).
class MultipartForm
{
public:
    struct TextField
    {
        QString name;
        QString value;
    };
    struct FilePart
    {
        QString name;
        QString filePath;
        // The file name announced to the server; by default the last segment of the path.
        QString fileName;
    };

    MultipartForm();

    void addField(const QString &name, const QString &value);
    void addFile(const QString &name, const QString &filePath, std::optional<QString> fileName = std::nullopt);

    const QList<TextField> &fields() const { return m_fields; }
    const QList<FilePart> &files() const { return m_files; }

    bool isSent() const { return *m_sent; }
    // Marks the form as sent; gives false when it already was.
    bool markSent();

private:
    QList<TextField> m_fields;
    QList<FilePart> m_files;
    std::shared_ptr<bool> m_sent;
};

} // namespace kelza::http
