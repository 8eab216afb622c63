// ChunkReader: the chunks of a table scan, read one ahead of the scan's visits by one
// helper thread, so that copying a large table from the file overlaps the visits
// instead of alternating with them. Implementation-only.
//
// Two slots: while the caller visits chunk k in slot k % 2, the helper reads chunk
// k + 1 into the other slot, and waits for that slot to be released before it reads
// chunk k + 2 over it. The helper stops after a chunk it could not read whole. With
// one chunk, or when no thread can be started, Take reads each chunk on the caller's
// thread itself.
//
// Threads: the object is made, used and destroyed on one thread; `read` runs on the
// helper (or that thread) and must only read. The destructor stops and joins the
// helper whether or not every chunk was taken, so a scan may end early or throw.
#ifndef CATALOG_XBASE_CHUNK_READER_INTERNAL_H
#define CATALOG_XBASE_CHUNK_READER_INTERNAL_H

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace xbdetail {

class ChunkReader {
public:
    // Reads chunk k into `bytes`, resizing it; true when the chunk was read whole.
    using ReadChunk = std::function<bool(std::uint32_t k, std::string& bytes)>;

    // Starts the helper when there are two chunks or more.
    ChunkReader(std::uint32_t chunks, ReadChunk read);
    ~ChunkReader();
    ChunkReader(const ChunkReader&) = delete;
    ChunkReader& operator=(const ChunkReader&) = delete;

    // The bytes of chunk k, or null when they could not be read whole. Valid until
    // Release(k).
    // REQUIRES: k = 0, 1, 2, ... below the chunk count, each taken after the one
    // before it was released.
    const std::string* Take(std::uint32_t k);
    // Gives chunk k's slot back, for chunk k + 2.
    void Release(std::uint32_t k);

private:
    struct Slot {
        std::string bytes;
        bool full = false;   // read, and not yet released
        bool whole = false;  // read whole
    };

    // The helper: reads the chunks in order, each once its slot is free.
    void Serve();

    const std::uint32_t m_chunks;
    const ReadChunk m_read;
    Slot m_slots[2];
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_quit = false;
    std::thread m_helper;
};

}  // namespace xbdetail

#endif  // CATALOG_XBASE_CHUNK_READER_INTERNAL_H
