#include "platform/camera/camera_capture.h"
#include "platform/providers/error_message.h"
#include "shared/widgets/camera_photo.h"
#include "shared/widgets/image_picker.h"
#include "support/test_main.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QTest>
#include <QWidget>

using namespace kelza;

class TestCameraPhoto : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The test program has no camera library beside it, as a client installed without one:
    // asking for the camera fails with the message the screens show, and no dialog opens.
    void theCameraFailsWithoutItsLibrary()
    {
        QWidget window;
        for (const auto &ask : {std::function([&] { ui::takePhoto(&window); }),
                                std::function([&] { ui::pickImage(&window, ui::ImageSource::Camera); })}) {
            try {
                ask();
                QFAIL("a photo was taken without a camera");
            } catch (const ui::CameraUnavailable &) {
                QCOMPARE(errorMessageOf(std::current_exception()), QStringLiteral("Impossible d'accéder à la photo."));
            }
            QVERIFY(!QApplication::activeModalWidget());
        }
    }

    // The client finds the camera by one exported name in a library it never links.
    void theCameraLibraryExportsItsOpener()
    {
        const QString path = qEnvironmentVariable("KELZA_CAMERA_LIBRARY");
        QVERIFY2(!path.isEmpty(), "the test is run without the path of the camera library");
        QLibrary library(path);
        QVERIFY2(library.load(), qPrintable(library.errorString()));
        QVERIFY(library.resolve(camera::kOpenSymbol));
        QCOMPARE(QFileInfo(path).completeBaseName(), QStringLiteral("lib") + QLatin1String(camera::kLibraryName));
    }
};

KELZA_TEST_MAIN(TestCameraPhoto)
#include "tst_camera_photo.moc"
