// ParallelReads: positioned reads of one file shared out among a few helper threads
// and the calling one, for a walk that knows many scattered pieces it needs at once.
// Reading a piece from the page cache costs a system call and a copy, and calls on
// several cores run side by side; on a cold disk the reads are queued together.
//
// The helpers start with the object. Between calls they first wait busily for a short
// while, since waking a sleeping thread costs more than the reads of a batch, then
// sleep; the destructor wakes and joins them. Helpers that cannot be started leave
// their share to the calling thread, which always reads too.
// Implementation-only.
//
// Threads: ReadAll is called from one thread at a time; the file must stay open while
// the object lives.
#ifndef CATALOG_XBASE_PARALLEL_READS_INTERNAL_H
#define CATALOG_XBASE_PARALLEL_READS_INTERNAL_H

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace xbdetail {

class File;

class ParallelReads {
public:
    struct Piece {
        std::uint64_t offset = 0;
        char* out = nullptr;
        std::size_t size = 0;
        std::size_t got = 0;  // bytes read; fewer than size at the file's end
        bool failed = false;  // an I/O error
    };

    // helpers: threads besides the caller's (0 reads everything on the caller's).
    ParallelReads(const File& file, unsigned helpers);
    ~ParallelReads();
    ParallelReads(const ParallelReads&) = delete;
    ParallelReads& operator=(const ParallelReads&) = delete;

    // Reads every piece and returns when all are read.
    void ReadAll(std::vector<Piece>& pieces);

    // The helpers a walk gets on this machine: up to three, fewer on fewer cores.
    static unsigned HelpersForThisMachine();

private:
    // Reads pieces of the current call while there are any left to take.
    void ReadWhileAny();
    void Serve();

    const File& m_file;
    std::vector<std::thread> m_helpers;
    // The current call: its number, its count of pieces and the next one to take,
    // in one word, so a piece is taken only from the call that published it.
    std::atomic<std::uint64_t> m_claim{0};
    Piece* m_pieces = nullptr;  // written before the call is published
    std::atomic<std::size_t> m_finished{0};
    std::atomic<bool> m_quit{false};
    std::atomic<int> m_sleepingHelpers{0};
    std::atomic<bool> m_callerSleeping{false};
    std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_done;
};

}  // namespace xbdetail

#endif  // CATALOG_XBASE_PARALLEL_READS_INTERNAL_H
