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
    // A text field, or a file when `filePath` is set.
    struct Part
    {
        QString name;
        QString value;
        std::optional<QString> filePath;
        // The file name announced to the server; by default the last segment of the path.
        QString fileName;

        bool isFile() const { return filePath.has_value(); }
    };

    MultipartForm();

    void addField(const QString &name, const QString &value);
    void addFile(const QString &name, const QString &filePath, std::optional<QString> fileName = std::nullopt);

    // The parts in the order they were added, which is the order they are sent in.
    const QList<Part> &parts() const { return m_parts; }

    bool isSent() const { return *m_sent; }
    // Marks the form as sent; gives false when it already was.
    bool markSent();

private:
    QList<Part> m_parts;
    std::shared_ptr<bool> m_sent;
};

} // namespace kelza::http
