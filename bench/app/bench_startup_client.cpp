// The client exactly as main() starts it, ending once its first frame is painted.

#include "app/startup.h"
#include "first_frame_probe.h"

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    FirstFrameProbe probe;
    return kelza::startup::run(application);
}
