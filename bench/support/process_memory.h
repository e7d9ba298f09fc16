#pragma once

// What a process holds in memory, split by kind: the resident pages that are its own
// (anonymous: heap, stacks, caches), those mapped from files (libraries, fonts) and shared
// memory; and the allocator's view of its heap (in use, kept free, mapped apart, arenas).

#include <QByteArray>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <malloc.h>

namespace kelza::bench {

struct ProcessMemory
{
    // Resident pages, in bytes.
    qint64 anonymous = 0;
    qint64 fileBacked = 0;
    qint64 shared = 0;
    // The allocator: bytes in use, bytes free but kept in its arenas, bytes of the chunks
    // mapped on their own, and the number of arenas (each thread that allocates may own one).
    qint64 heapInUse = 0;
    qint64 heapKeptFree = 0;
    qint64 heapMapped = 0;
    int arenas = 0;
};

namespace process_memory_detail {

inline qint64 statusField(const QByteArray &status, const QByteArray &name)
{
    for (const QByteArray &line : status.split('\n'))
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}

inline int arenaCount()
{
    char *text = nullptr;
    size_t size = 0;
    FILE *stream = open_memstream(&text, &size);
    if (!stream)
        return 0;
    malloc_info(0, stream);
    std::fclose(stream);
    const int heaps = QByteArray(text, qsizetype(size)).count("<heap nr=");
    std::free(text);
    return heaps;
}

} // namespace process_memory_detail

inline ProcessMemory processMemory()
{
    using namespace process_memory_detail;
    ProcessMemory memory;
    QFile file(QStringLiteral("/proc/self/status"));
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray status = file.readAll();
        memory.anonymous = statusField(status, "RssAnon:");
        memory.fileBacked = statusField(status, "RssFile:");
        memory.shared = statusField(status, "RssShmem:");
    }
    const struct mallinfo2 info = mallinfo2();
    memory.heapInUse = qint64(info.uordblks + info.hblkhd);
    memory.heapKeptFree = qint64(info.fordblks);
    memory.heapMapped = qint64(info.hblkhd);
    memory.arenas = arenaCount();
    return memory;
}

// The whole resident set of the process in bytes (all kinds), once the allocator gave its free
// memory back to the system.
inline qint64 residentBytes()
{
    malloc_trim(0);
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return process_memory_detail::statusField(file.readAll(), "VmRSS:");
}

} // namespace kelza::bench
