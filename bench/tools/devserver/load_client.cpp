/*
 * Generates a load in which each thread sends a request, waits for its answer and only then sends
 * the next, so there are never more requests under way than connections. The threads share the
 * options, the running flag and the atomic counters, while each connection stays private to its
 * thread.
 */
#include "load_client.h"

#include "http_connection.h"

#include <optional>

namespace kelza::bench {

namespace {

using Clock = std::chrono::steady_clock;

QByteArray requestFor(const QByteArray &path, quint16 port, const QByteArray &token)
{
    QByteArray request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n";
    if (!token.isEmpty())
        request += "Authorization: Bearer " + token + "\r\n";
    return request + "\r\n";
}

} // namespace

LoadClient::LoadClient(Options options)
    : m_options(std::move(options))
{ }

LoadClient::~LoadClient()
{
    stop();
}

void LoadClient::start()
{
    // Set before the threads exist: one that saw false would leave its loop at once.
    m_running = true;
    for (int i = 0; i < m_options.connections; ++i)
        m_threads.emplace_back([this, i] { run(i); });
}

void LoadClient::stop()
{
    // A thread sees the flag only between requests, so joining can last as long as an answer under
    // way.
    m_running = false;
    for (auto &thread : m_threads)
        thread.join();
    m_threads.clear();
}

void LoadClient::run(int index)
{
    QList<QByteArray> requests;
    for (const QByteArray &path : std::as_const(m_options.paths))
        requests.append(requestFor(path, m_options.port, m_options.token));
    // Each connection starts at another path, so that every path is asked all the time.
    qsizetype next = index;
    std::optional<HttpConnection> connection;
    while (m_running) {
        if (!connection || !connection->isOpen() || connection->closedByPeer())
            connection.emplace(m_options.port, m_options.answerTimeout);
        if (!connection->isOpen()) {
            ++m_failed;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        const auto sentAt = Clock::now();
        // With three paths, connection 1 asks for paths 1, 2, 0 and so on; `paths` must not be
        // empty.
        const bool sent = connection->send(requests.at(next++ % requests.size()));
        const std::optional<HttpConnection::Answer> answer = sent ? connection->readAnswer() : std::nullopt;
        noteWait(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sentAt).count());
        if (answer && answer->status >= 200 && answer->status < 300) {
            ++m_answered;
        } else {
            ++m_failed;
            // A late answer on the old connection would otherwise be taken for the next request's.
            connection.reset();
        }
    }
}

void LoadClient::noteWait(qint64 ms)
{
    qint64 longest = m_longestWaitMs.load();
    // A failed exchange reloads `longest`, so a larger wait noted by another thread is kept.
    while (ms > longest && !m_longestWaitMs.compare_exchange_weak(longest, ms)) { }
}

} // namespace kelza::bench
