#include "shared/widgets/image_picker.h"

#include "platform/media/image_decoding.h"
#include "platform/providers/error_message.h"
#include "platform/ui/file_dialog.h"
#include "shared/widgets/camera_photo.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QtConcurrent/QtConcurrentRun>

namespace kelza::ui {

namespace {

[[maybe_unused]] const bool refusalDescribed = registerErrorMessage<ImageRefused>(&ImageRefused::message);

QString refusalText(media::ImageRefusal refusal)
{
    switch (refusal) {
    case media::ImageRefusal::UnsupportedFormat:
        return QStringLiteral("Ce format d'image n'est pas accepté (PNG, JPEG, GIF ou WebP).");
    case media::ImageRefusal::TooLarge:
        return QStringLiteral("Cette image est trop grande.");
    case media::ImageRefusal::Unreadable:
        return QStringLiteral("Cette image ne peut pas être lue.");
    case media::ImageRefusal::NotAnImage:
    case media::ImageRefusal::None:
        break;
    }
    return QStringLiteral("Ce fichier n'est pas une image.");
}

ImageRefused notSaved()
{
    return ImageRefused(QStringLiteral("L'image n'a pas pu être enregistrée."));
}

} // namespace

PickedImage::PickedImage(QString filePath, QSize size, QString fileName)
    : m_file(std::make_shared<const OwnedFile>(std::move(filePath)))
    , m_size(size)
    , m_fileName(fileName.isEmpty() ? QFileInfo(m_file->path).fileName() : std::move(fileName))
{ }

PickedImage::OwnedFile::~OwnedFile()
{
    QFile::remove(path);
}

std::optional<QString> pickImage(QWidget *parent, ImageSource source)
{
    if (source == ImageSource::Camera)
        return takePhoto(parent);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return openFileName(parent, QStringLiteral("Choisir une image"), folder,
                        QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.webp);;Tous les fichiers (*)"));
}

PickedImage prepareImage(const QString &sourcePath, const ImagePickOptions &options)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        throw ImageRefused(refusalText(media::ImageRefusal::NotAnImage));
    const int maxWidth = options.maxWidth;
    media::DecodedImage decoded =
        media::decodeImageFrom(source, [maxWidth](QSize size) { return media::widthScale(size, maxWidth); });
    if (decoded.image.isNull())
        throw ImageRefused(refusalText(decoded.refusal));
    QImage image = std::move(decoded.image);
    // A reader that cannot scale exactly may leave it a little wider.
    if (image.width() > maxWidth)
        image = image.scaledToWidth(maxWidth, Qt::SmoothTransformation);

    const bool transparent = image.hasAlphaChannel();
    const QByteArray format = transparent ? QByteArrayLiteral("png") : QByteArrayLiteral("jpg");
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/kelza-image-XXXXXX.") + QString::fromLatin1(format));
    file.setAutoRemove(false);
    if (!file.open())
        throw notSaved();
    // Owned from here: a failed write removes the file.
    PickedImage picked(file.fileName(), image.size(), QFileInfo(sourcePath).fileName());
    QImageWriter writer(&file, format);
    if (!transparent)
        writer.setQuality(options.quality);
    if (!writer.write(transparent ? image : image.convertToFormat(QImage::Format_RGB32)))
        throw notSaved();
    file.close();
    return picked;
}

QCoro::Task<PickedImage> prepareImageInBackground(QString sourcePath, ImagePickOptions options)
{
    // The refusal travels back as a value: an exception thrown on the worker would reach
    // this thread only through the future's own error type.
    struct Outcome
    {
        std::optional<PickedImage> picked;
        std::optional<ImageRefused> refused;
    };
    QFuture<Outcome> prepared = QtConcurrent::run(
        [](const QString &path, const ImagePickOptions &pickOptions) {
            try {
                return Outcome{prepareImage(path, pickOptions), std::nullopt};
            } catch (const ImageRefused &refused) { // kit: allow the refusal carried back from the worker
                return Outcome{std::nullopt, refused};
            }
        },
        std::move(sourcePath), std::move(options));
    // Awaited without its result, then the result taken out: a copy left in the future
    // (which lives on until the event loop runs again) would keep the file past its last
    // handle.
    co_await QFuture<void>(prepared);
    const Outcome outcome = prepared.takeResult();
    if (outcome.refused)
        throw *outcome.refused;
    co_return *outcome.picked;
}

} // namespace kelza::ui
