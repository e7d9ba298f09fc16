#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

namespace kelza::json {

// Chunks of memory for decoded values, kept once a value is gone for the values decoded
// next, up to keptBytes: a page of records is decoded into the memory of the page before
// instead of into fresh pages, whose first touch costs more than the parse that fills
// them (a fault per page, dearer still under virtualisation). What is kept is at most what
// the values alive together once took. Any thread may take and give back chunks.
class RecycledChunks
{
public:
    static constexpr std::size_t chunkBytes = std::size_t(1) << 20;
    static constexpr std::size_t keptBytes = std::size_t(32) << 20;
    // Chunks are aligned for any scalar type.
    static constexpr std::size_t chunkAlignment = alignof(std::max_align_t);

    // The one store of the process; it lives until the process ends.
    static RecycledChunks &shared();

    RecycledChunks();
    ~RecycledChunks();
    RecycledChunks(const RecycledChunks &) = delete;
    RecycledChunks &operator=(const RecycledChunks &) = delete;

    // A chunk of chunkBytes: a kept one, else a new one.
    void *take();
    // Keeps the chunk, or frees it when keptBytes are kept already.
    void giveBack(void *chunk);
    std::size_t keptCount() const;

private:
    mutable std::mutex m_mutex;
    std::vector<void *> m_kept;
};

} // namespace kelza::json
