#include "shared/widgets/image_picker.h"

#include "platform/ui/snack_bar.h"

#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace kelza::ui {

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

std::optional<PickedImage> prepareImage(const QString &sourcePath, QString *error)
{
    QImageReader reader(sourcePath);
    // The name may lie: only the bytes tell what the file is.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    if (!reader.canRead()) {
        setError(error, QStringLiteral("Ce fichier n'est pas une image."));
        return std::nullopt;
    }
    // Large pictures are scaled while they are decoded, where the format allows it.
    const QSize announced = reader.size();
    if (announced.isValid() && announced.width() > kPickedImageMaxWidth &&
        reader.transformation() == QImageIOHandler::TransformationNone)
        reader.setScaledSize(
            QSize(kPickedImageMaxWidth,
                  qMax(1, qRound(announced.height() * double(kPickedImageMaxWidth) / announced.width()))));
    QImage image = reader.read();
    if (image.isNull()) {
        setError(error, QStringLiteral("Cette image ne peut pas être lue."));
        return std::nullopt;
    }
    if (image.width() > kPickedImageMaxWidth)
        image = image.scaledToWidth(kPickedImageMaxWidth, Qt::SmoothTransformation);

    const bool transparent = image.hasAlphaChannel();
    const QByteArray format = transparent ? QByteArrayLiteral("png") : QByteArrayLiteral("jpg");
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/kelza-image-XXXXXX.") + QString::fromLatin1(format));
    file.setAutoRemove(false);
    if (!file.open()) {
        setError(error, QStringLiteral("L'image n'a pas pu être enregistrée."));
        return std::nullopt;
    }
    QImageWriter writer(&file, format);
    if (!transparent)
        writer.setQuality(90);
    if (!writer.write(transparent ? image : image.convertToFormat(QImage::Format_RGB32))) {
        file.remove();
        setError(error, QStringLiteral("L'image n'a pas pu être enregistrée."));
        return std::nullopt;
    }
    file.close();
    return PickedImage{file.fileName(), image.size()};
}

std::optional<PickedImage> pickImage(QWidget *parent)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    const QString path = QFileDialog::getOpenFileName(
        parent, QStringLiteral("Choisir une image"), folder,
        QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.webp *.bmp);;Tous les fichiers (*)"));
    if (path.isEmpty())
        return std::nullopt;
    QString error;
    std::optional<PickedImage> picked = prepareImage(path, &error);
    if (!picked && parent)
        showSnack(parent, error, true);
    return picked;
}

} // namespace kelza::ui
