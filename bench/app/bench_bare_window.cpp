// The baseline: a bare Qt Widgets main window of the client's size showing one label, ending
// once its first frame is painted. The label makes it pay what drawing any text costs (the
// system's font list is read, one typeface loaded and shaped), as every real window does.

#include "first_frame_probe.h"

#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    FirstFrameProbe probe;
    QMainWindow window;
    likeTheClientWindow(window);
    window.setCentralWidget(new QLabel(QStringLiteral("KELZA")));
    window.show();
    return application.exec();
}
