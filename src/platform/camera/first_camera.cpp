#include "platform/camera/first_camera.h"

#include <QCamera>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QVideoWidget>

namespace kelza::camera {

namespace {

constexpr QSize kViewSize(480, 360);

} // namespace

std::unique_ptr<FirstCamera> FirstCamera::open(CameraEvents events)
{
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull())
        return nullptr;
    return std::unique_ptr<FirstCamera>(new FirstCamera(new QCamera(device), std::move(events)));
}

FirstCamera::FirstCamera(QCamera *camera, CameraEvents events)
    : m_events(std::move(events))
    , m_camera(camera)
    , m_session(std::make_unique<QMediaCaptureSession>())
    , m_capture(std::make_unique<QImageCapture>())
    , m_view(new QVideoWidget)
{
    m_view->setMinimumSize(kViewSize);
    m_session->setCamera(m_camera.get());
    m_session->setImageCapture(m_capture.get());
    m_session->setVideoOutput(m_view);
    QObject::connect(m_capture.get(), &QImageCapture::readyForCaptureChanged,
                     [this](bool ready) { m_events.readinessChanged(ready); });
    QObject::connect(m_capture.get(), &QImageCapture::imageCaptured,
                     [this](int, const QImage &photo) { m_events.captured(photo); });
    QObject::connect(m_capture.get(), &QImageCapture::errorOccurred, [this] { m_events.failed(); });
    QObject::connect(m_camera.get(), &QCamera::errorOccurred, [this] { m_events.failed(); });
    m_camera->start();
}

FirstCamera::~FirstCamera()
{
    m_camera->stop();
    // The view belongs to the window that showed it; the session lets go of it first.
    m_session->setVideoOutput(nullptr);
}

QWidget *FirstCamera::view()
{
    return m_view;
}

void FirstCamera::capture()
{
    m_capture->capture();
}

} // namespace kelza::camera

extern "C" Q_DECL_EXPORT kelza::camera::Camera *kelzaOpenCamera(kelza::camera::CameraEvents events)
{
    return kelza::camera::FirstCamera::open(std::move(events)).release();
}
