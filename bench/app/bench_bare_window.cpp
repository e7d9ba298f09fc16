// The baseline: a bare Qt Widgets window of the client's size, ending once its first
// frame is painted.

#include "first_frame_probe.h"

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    FirstFrameProbe probe;
    QWidget window;
    likeTheClientWindow(window);
    window.show();
    return application.exec();
}
