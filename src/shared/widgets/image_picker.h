#pragma once

#include <QCoro/QCoroTask>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace kelza::ui {

// Where the user takes a picture from: the gallery (a file chosen in the pictures folder) or
// the camera (a photo taken now).
enum class ImageSource { Gallery, Camera };

// The widest picture kept by default: wider ones are scaled down to it, keeping their aspect.
inline constexpr int kPickedImageMaxWidth = 800; // kit: allow the pixels of a picture kept, not a layout size

struct ImagePickOptions
{
    int maxWidth = kPickedImageMaxWidth;
    // The JPEG quality (0 to 100) of a picture without transparency.
    int quality = 90;
};

// A prepared picture: a file of its own in the temporary folder, ready to be uploaded, and the
// name of the file the user picked. The prepared file is removed once the last copy of this
// handle is gone, whatever became of the upload.
class PickedImage
{
public:
    // `fileName`: the picked file's own name; the prepared file's name when empty.
    PickedImage(QString filePath, QSize size, QString fileName = {});

    const QString &filePath() const { return m_file->path; }
    QSize size() const { return m_size; }
    // The name of the file the user picked ("maillot.png"), announced with an upload.
    const QString &fileName() const { return m_fileName; }

private:
    struct OwnedFile
    {
        explicit OwnedFile(QString filePath)
            : path(std::move(filePath))
        { }
        ~OwnedFile();
        OwnedFile(const OwnedFile &) = delete;
        OwnedFile &operator=(const OwnedFile &) = delete;

        QString path;
    };

    std::shared_ptr<const OwnedFile> m_file;
    QSize m_size;
    QString m_fileName;
};

// Why a file could not be prepared; message() is the French text shown to the user (a
// screen action shows it like a failure's).
class ImageRefused
{
public:
    explicit ImageRefused(QString message)
        : m_message(std::move(message))
    { }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Lets the user choose a picture from `source` (the gallery: a file dialog on the pictures
// folder; the camera: takePhoto). The path of the chosen file; none when the user cancels.
// Nothing is read yet. Throws CameraUnavailable when the camera cannot be used.
std::optional<QString> pickImage(QWidget *parent, ImageSource source = ImageSource::Gallery);
// What screens call to choose a picture; tests give their own.
using ImagePicker = std::function<std::optional<QString>(QWidget *parent, ImageSource source)>;

// Decodes `sourcePath` (told by its content, not its name: PNG, JPEG, GIF or WebP only, at
// most kMaxImagePixels), scaled down while it is decoded to at most `options.maxWidth`
// wide, turned upright when it carries an orientation, and writes it to a new temporary
// file (PNG when it has transparency, JPEG otherwise). Throws ImageRefused. Blocks: screens
// call prepareImageInBackground.
PickedImage prepareImage(const QString &sourcePath, const ImagePickOptions &options = {});
// prepareImage on a worker thread.
QCoro::Task<PickedImage> prepareImageInBackground(QString sourcePath, ImagePickOptions options = {});

} // namespace kelza::ui
