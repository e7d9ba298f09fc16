#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace kelza::ui {

// No photo can be taken: the machine has no camera, the camera failed, or the client was
// installed without its camera library.
class CameraUnavailable
{ };

// Shows the machine's first camera in a modal dialog until the user takes a photo or cancels.
// The path of the photo taken, a JPEG file in a folder of the client's own that is removed
// when the client quits; none when the user cancels. Throws CameraUnavailable.
std::optional<QString> takePhoto(QWidget *parent);

} // namespace kelza::ui
