#include "shared/widgets/camera_photo.h"

#include "platform/camera/camera_capture.h"
#include "platform/providers/error_message.h"
#include "platform/ui/modal_dialog.h"

#include <QCoreApplication>
#include <QImageWriter>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <memory>

namespace kelza::ui {

namespace {

[[maybe_unused]] const bool unavailableDescribed = registerErrorMessage<CameraUnavailable>(
    [](const CameraUnavailable &) { return QStringLiteral("Impossible d'accéder à la photo."); });

// Written near lossless: the photo is then scaled and encoded like a chosen file.
constexpr int kPhotoQuality = 95;

// The camera library, next to the client (a build folder) or in the library folder of an
// installed client; loaded once and kept.
camera::OpenFunction cameraOpener()
{
    static const camera::OpenFunction opener = [] {
        const QString folder = QCoreApplication::applicationDirPath();
        for (const QString &place : {folder, folder + QStringLiteral("/../" KELZA_INSTALL_LIBDIR)}) {
            QLibrary library(place + u'/' + QLatin1String(camera::kLibraryName));
            if (auto open = reinterpret_cast<camera::OpenFunction>(library.resolve(camera::kOpenSymbol)))
                return open;
        }
        return camera::OpenFunction(nullptr);
    }();
    return opener;
}

// Where the photos taken are written, removed with the client.
const QTemporaryDir &photoFolder()
{
    static const QTemporaryDir folder;
    return folder;
}

QString savePhoto(const QImage &photo)
{
    QTemporaryFile file(photoFolder().filePath(QStringLiteral("photo-XXXXXX.jpg")));
    file.setAutoRemove(false);
    if (!file.open())
        throw CameraUnavailable();
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(kPhotoQuality);
    if (!writer.write(photo)) {
        file.remove();
        throw CameraUnavailable();
    }
    return file.fileName();
}

} // namespace

std::optional<QString> takePhoto(QWidget *parent)
{
    const camera::OpenFunction open = cameraOpener();
    if (!open || !photoFolder().isValid())
        throw CameraUnavailable();

    ModalDialog dialog(parent, QStringLiteral("Prendre une photo"));
    dialog.addAction(QStringLiteral("Annuler"), Button::Kind::Text, QDialog::Rejected);
    Button *take = dialog.addCustomAction(QStringLiteral("Prendre la photo"), Button::Kind::Filled);
    take->setEnabled(false);
    QImage photo;
    bool failed = false;
    // Declared after the dialog: stopped before the dialog and its view go.
    const std::unique_ptr<camera::Camera> camera(open({
        .readinessChanged = [take](bool ready) { take->setEnabled(ready); },
        .captured =
            [&](const QImage &taken) {
                photo = taken;
                dialog.accept();
            },
        .failed =
            [&] {
                failed = true;
                dialog.reject();
            },
    }));
    if (!camera)
        throw CameraUnavailable();
    dialog.setContent(camera->view());
    QObject::connect(take, &QPushButton::clicked, &dialog, [&camera] { camera->capture(); });

    const int result = dialog.exec();
    if (failed || (result == QDialog::Accepted && photo.isNull()))
        throw CameraUnavailable();
    if (result != QDialog::Accepted)
        return std::nullopt;
    return savePhoto(photo);
}

} // namespace kelza::ui
