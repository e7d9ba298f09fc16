#pragma once

#include "platform/camera/camera_capture.h"

#include <memory>

class QCamera;
class QImageCapture;
class QMediaCaptureSession;
class QVideoWidget;

namespace kelza::camera {

// The machine's default camera through Qt Multimedia: a capture session with a video view and
// an image capture.
class FirstCamera : public Camera
{
public:
    // Null when the machine has no camera.
    static std::unique_ptr<FirstCamera> open(CameraEvents events);
    ~FirstCamera() override;

    QWidget *view() override;
    void capture() override;

private:
    FirstCamera(QCamera *camera, CameraEvents events);

    CameraEvents m_events;
    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QImageCapture> m_capture;
    QVideoWidget *m_view;
};

} // namespace kelza::camera
