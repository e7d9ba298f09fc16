#pragma once

// Tells the benchmark launcher, on standard output, when the application object exists
// ("ready"), then that the first frame of the first window has been painted, which page
// it shows, the processor time the process has used until then (all its threads, in
// nanoseconds) and how long its main thread was blocked since "ready" (asleep, waiting for
// another process, a file or another thread: neither running nor waiting for a processor,
// so the machine's load hardly changes it); then ends the process at once, so that an
// instruction count of the whole run (callgrind) is the count until the first frame.

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QHash>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QTextItem>
#include <QTimer>
#include <QWidget>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>

// The faces a window's paint draws text in: the window is painted once more into a device that
// keeps only the font of each piece of text (family, pixel size, weight, italic) and the
// first text drawn in it.
class FaceRecorder final : public QPaintDevice
{
public:
    explicit FaceRecorder(QSize size)
        : m_size(size)
    { }

    QPaintEngine *paintEngine() const override { return &m_engine; }
    // "family:pixels:weight:italic:text", the first text the face drew.
    QStringList faces() const
    {
        QStringList sorted;
        for (auto it = m_engine.faces.cbegin(); it != m_engine.faces.cend(); ++it)
            sorted << it.key() + u':' + QString(it.value()).replace(u'\n', u' ');
        sorted.sort();
        return sorted;
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        case PdmWidthMM:
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        default:
            return 96; // the resolutions
        }
    }

private:
    struct Engine final : QPaintEngine
    {
        Engine()
            : QPaintEngine(AllFeatures)
        { }

        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override { }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }
        void drawTextItem(const QPointF &, const QTextItem &item) override
        {
            const QFont font = item.font();
            const QString face = QStringLiteral("%1:%2:%3:%4")
                                     .arg(font.family())
                                     .arg(font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF() * 96 / 72))
                                     .arg(font.weight())
                                     .arg(font.italic() ? 1 : 0);
            if (!faces.contains(face))
                faces.insert(face, item.text());
        }
        Type type() const override { return User; }

        QHash<QString, QString> faces; // each face and the first text drawn in it
    };

    QSize m_size;
    mutable Engine m_engine;
};

class FirstFrameProbe final : public QObject
{
public:
    FirstFrameProbe()
        : m_ready(MainThreadTimes::now())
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
            QTimer::singleShot(0, qApp, [this, window = static_cast<QWidget *>(watched)] {
                if (qEnvironmentVariableIsSet("KELZA_BENCH_PRINT_FACES"))
                    printFaces(window);
                std::printf("painted %s %lld %lld\n", shownPage(window), processorNanoseconds(),
                            MainThreadTimes::now().blockedSince(m_ready));
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    // The calling thread's clock, time running and time waiting for a processor (the
    // scheduler's statistics), in nanoseconds.
    struct MainThreadTimes
    {
        long long elapsed = 0;
        long long running = 0;
        long long waitingForProcessor = 0;

        static MainThreadTimes now()
        {
            MainThreadTimes times;
            timespec clock{};
            clock_gettime(CLOCK_MONOTONIC, &clock);
            times.elapsed = clock.tv_sec * 1000000000LL + clock.tv_nsec;
            std::ifstream("/proc/thread-self/schedstat") >> times.running >> times.waitingForProcessor;
            return times;
        }

        long long blockedSince(const MainThreadTimes &start) const
        {
            return (elapsed - start.elapsed) - (running - start.running) -
                (waitingForProcessor - start.waitingForProcessor);
        }
    };

    // One line "face family:pixels:weight:italic:text" per face the window draws text in.
    static void printFaces(QWidget *window)
    {
        FaceRecorder recorder(window->size());
        window->render(&recorder);
        for (const QString &face : recorder.faces())
            std::printf("face %s\n", qPrintable(face));
    }

    static long long processorNanoseconds()
    {
        timespec used{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
        return used.tv_sec * 1000000000LL + used.tv_nsec;
    }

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

    MainThreadTimes m_ready;
    bool m_seen = false;
};

// Gives a reference window the client's title and first size (App::initialSize).
inline void likeTheClientWindow(QWidget &window)
{
    window.setWindowTitle(QStringLiteral("KELZA"));
    window.resize(1280, 800);
}

// The client's text font: its body style's family and size.
inline QFont clientTextFont()
{
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(14);
    return font;
}
