// The request parser's cost on a head cut into pieces: a head of about 60 KiB (under the
// 64 KiB limit) fed a byte at a time, then a head of 6 KiB the same way, each against the
// same head fed whole, in processor time of this thread. Each byte examined once gives
// about the same ratio for both sizes; a parser that reads the head again at each piece
// gives a ratio ten times larger for the head ten times larger.

#include "http_core/http_request_parser.h"

#include <QByteArray>

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace kelza::httpcore;

namespace {

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

QByteArray headOf(qsizetype bytes)
{
    QByteArray head = "GET /a HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (int i = 0; head.size() < bytes; ++i)
        head += "X-Filler-" + QByteArray::number(i) + ": " + QByteArray(40, 'v') + "\r\n";
    return head + "\r\n";
}

// The fewest processor seconds of `runs` parses of `head`, cut into pieces of `piece` bytes.
double parseSeconds(const QByteArray &head, qsizetype piece, int runs)
{
    double best = 1e9;
    for (int run = 0; run < runs; ++run) {
        const double start = threadCpuSeconds();
        HttpRequestParser parser;
        // As the server does: the state is asked after each piece that arrives.
        HttpRequestParser::State state = HttpRequestParser::State::NeedMore;
        for (qsizetype at = 0; at < head.size(); at += piece) {
            parser.feed(QByteArrayView(head).sliced(at, std::min(piece, head.size() - at)));
            state = parser.state();
        }
        if (state != HttpRequestParser::State::Ready)
            return -1;
        parser.take();
        best = std::min(best, threadCpuSeconds() - start);
    }
    return best;
}

} // namespace

int main()
{
    std::printf("head KiB  whole ms  byte by byte ms  ratio\n");
    for (const qsizetype size : {qsizetype(6 * 1024), qsizetype(60 * 1024)}) {
        const QByteArray head = headOf(size);
        const double whole = parseSeconds(head, head.size(), 50);
        const double bytes = parseSeconds(head, 1, 5);
        std::printf("%8.1f  %8.3f  %15.3f  %5.1f\n", double(head.size()) / 1024, whole * 1e3, bytes * 1e3,
                    bytes / whole);
    }
    return 0;
}
