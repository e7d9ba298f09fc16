#pragma once

// Tells the benchmark launcher, on standard output, when the application object exists
// ("ready"), then that the first frame of the first window has been painted and which
// page it shows; then ends the event loop.

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

class FirstFrameProbe final : public QObject
{
public:
    FirstFrameProbe()
    {
        std::printf("ready\n");
        std::fflush(stdout);
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->isWindow()) {
            m_seen = true;
            // Queued behind the rest of the paint pass and the flush of the frame.
            QTimer::singleShot(0, qApp, [window = static_cast<QWidget *>(watched)] {
                std::printf("painted %s\n", shownPage(window));
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    static const char *shownPage(QWidget *window)
    {
        for (const char *name : {"kelza::LoginScreen", "kelza::AppShell"}) {
            for (QWidget *child : window->findChildren<QWidget *>()) {
                if (child->isVisible() && qstrcmp(child->metaObject()->className(), name) == 0)
                    return name;
            }
        }
        return "window";
    }

    bool m_seen = false;
};
