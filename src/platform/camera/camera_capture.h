#pragma once

#include <QImage>

#include <functional>

class QWidget;

namespace kelza::camera {

// What a camera tells the window that shows it.
struct CameraEvents
{
    // Whether a photo can be taken now.
    std::function<void(bool ready)> readinessChanged;
    std::function<void(const QImage &photo)> captured;
    std::function<void()> failed;
};

// The first camera of the machine, started, with a view of what it sees.
class Camera
{
public:
    virtual ~Camera() = default;
    // The live view; its owner is the caller once shown in a window.
    virtual QWidget *view() = 0;
    // Takes a photo; CameraEvents::captured follows.
    virtual void capture() = 0;
};

// The camera code lives in a library of its own (kelza_camera), loaded the first time a photo
// is taken, so that the multimedia libraries never weigh on the client's start-up. It exports
// one function, named kOpenSymbol: the started first camera, or null when the machine has none.
using OpenFunction = Camera *(*)(CameraEvents events);
inline constexpr char kOpenSymbol[] = "kelzaOpenCamera";
inline constexpr char kLibraryName[] = "kelza_camera";

} // namespace kelza::camera
