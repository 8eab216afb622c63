/*
 * Hands chunks from a helper thread to the caller through two slots, using one mutex and one
 * condition variable for both directions. A slot's bytes belong to the helper while full is false
 * and to the caller while it is true, so the slow reads run outside the lock and just the flags
 * are guarded. The caller must pair each Take with a Release in ascending order, or the helper
 * waits on a slot that stays full.
 */
#include "catalog/xbase/chunk_reader_internal.h"

#include <system_error>
#include <utility>

namespace xbdetail {

ChunkReader::ChunkReader(std::uint32_t chunks, ReadChunk read)
    : m_chunks(chunks), m_read(std::move(read)) {
    if (m_chunks < 2) return;
    try {
        m_helper = std::thread([this] { Serve(); });
    } catch (const std::system_error&) {
        // No thread to be had: Take reads each chunk itself.
    }
}

ChunkReader::~ChunkReader() {
    if (!m_helper.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the mutex, so the helper cannot test m_quit, miss the notification and then
        // sleep on.
        m_quit = true;
    }
    m_changed.notify_all();
    m_helper.join();
}

void ChunkReader::Serve() {
    for (std::uint32_t k = 0; k < m_chunks; ++k) {
        Slot& slot = m_slots[k % 2];
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [&] { return m_quit || !slot.full; });
            if (m_quit) return;
        }
        // The slot is free: the caller does not touch it until it is marked full.
        const bool whole = m_read(k, slot.bytes);
        std::lock_guard<std::mutex> lock(m_mutex);
        slot.whole = whole;
        slot.full = true;
        m_changed.notify_all();
        // A failed chunk is marked full first, so the Take waiting for it wakes and returns null.
        if (!whole) return;
    }
}

const std::string* ChunkReader::Take(std::uint32_t k) {
    Slot& slot = m_slots[k % 2];
    if (m_helper.joinable()) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return slot.full; });
    } else {
        slot.whole = m_read(k, slot.bytes);
    }
    return slot.whole ? &slot.bytes : nullptr;
}

void ChunkReader::Release(std::uint32_t k) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_slots[k % 2].full = false;
    m_changed.notify_all();
}

}  // namespace xbdetail
