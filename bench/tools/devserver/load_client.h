#pragma once

#include <QByteArray>
#include <QList>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace kelza::bench {

// Keeps `connections` keep-alive connections to a loopback HTTP server busy, each in its own
// thread with blocking sockets, asking the given paths in turn until stopped. An answer is a
// complete response with a 2xx status; anything else (refused connection, reset, a wait of
// more than `answerTimeout`, another status) counts as failed and the connection is opened
// again. The counters can be read while it runs.
class LoadClient
{
public:
    struct Options
    {
        quint16 port = 0;
        int connections = 16;
        QList<QByteArray> paths;
        QByteArray token; // sent as a bearer token when not empty
        std::chrono::milliseconds answerTimeout{10'000};
    };

    explicit LoadClient(Options options);
    ~LoadClient();

    LoadClient(const LoadClient &) = delete;
    LoadClient &operator=(const LoadClient &) = delete;

    void start();
    void stop();

    qint64 answered() const { return m_answered.load(); }
    qint64 failed() const { return m_failed.load(); }
    // The longest wait for one answer since the last call, in milliseconds.
    qint64 takeLongestWaitMs() { return m_longestWaitMs.exchange(0); }

private:
    void run(int index);
    void noteWait(qint64 ms);

    Options m_options;
    std::vector<std::thread> m_threads;
    std::atomic<bool> m_running{false};
    std::atomic<qint64> m_answered{0};
    std::atomic<qint64> m_failed{0};
    std::atomic<qint64> m_longestWaitMs{0};
};

} // namespace kelza::bench
