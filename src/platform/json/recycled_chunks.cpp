#include "platform/json/recycled_chunks.h"

#include <new>

namespace kelza::json {

RecycledChunks &RecycledChunks::shared()
{
    // Never destroyed: a worker may give a chunk back while the process exits.
    static auto *const store = new RecycledChunks();
    return *store;
}

RecycledChunks::RecycledChunks()
{
    // Keeping a chunk never allocates: giving one back cannot fail.
    m_kept.reserve(keptBytes / chunkBytes);
}

RecycledChunks::~RecycledChunks()
{
    for (void *chunk : m_kept)
        ::operator delete(chunk, chunkBytes);
}

void *RecycledChunks::take()
{
    {
        const std::lock_guard lock(m_mutex);
        if (!m_kept.empty()) {
            void *chunk = m_kept.back();
            m_kept.pop_back();
            return chunk;
        }
    }
    return ::operator new(chunkBytes);
}

void RecycledChunks::giveBack(void *chunk)
{
    {
        const std::lock_guard lock(m_mutex);
        if ((m_kept.size() + 1) * chunkBytes <= keptBytes) {
            m_kept.push_back(chunk);
            return;
        }
    }
    ::operator delete(chunk, chunkBytes);
}

std::size_t RecycledChunks::keptCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_kept.size();
}

} // namespace kelza::json
