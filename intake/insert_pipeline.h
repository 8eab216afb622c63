// The read-ahead road of a batch insert: the files' reading (status, ping,
// one size-hinted decode, meta data, the encoded thumbnail) runs on worker
// threads, while every catalog write, every dialog and every message stays on
// the calling (GUI) thread, in the files' order.
//
// The results are those of inserting the files one at a time: each file is
// committed with CommitInsertFile in list order, only after the commit of the
// file before it, so ids, order, custom fields added by the meta data, the
// messages and Cancel come out the same. Reading ahead costs only work for
// files that the commit then skips (duplicates, files after a Cancel).
//
// Invariants:
//  (1) A worker touches only the file it reads and its own result slot; the
//      library's one-thread setting is held for the whole batch.
//  (2) A slot is handed to the calling thread complete, under the mutex, and
//      the worker keeps no reference to its image afterwards.
//  (3) At most `window` files are read ahead of the commit, which bounds the
//      memory the decoded thumbnails take.
//  (4) The decodes running at one time are bounded by memory as well: each
//      sets aside the bytes its declared size needs before it starts, and
//      waits while the others hold more than the budget would allow. A file
//      larger than the whole budget decodes alone.
//  (5) With an encoder, a worker also reads each file it decoded whole and
//      puts its bytes into the encoder's blocks, so that the commit only
//      writes them. The blocks waiting for their commit hold at most
//      kDataBudget bytes; the file the commit waits for is read whatever
//      the others hold, so the budget never stops the batch.
#ifndef INTAKE_INSERT_PIPELINE_H
#define INTAKE_INSERT_PIPELINE_H

#include "intake/insert_file.h"

#include <wx/arrstr.h>
#include <wx/gdicmn.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

class InsertReadAhead {
public:
    // Starts `workers` threads (0: one per core) reading `files` for a
    // catalog whose thumbnails fit `thumbBox`.
    // `memoryBudget` bytes bound the decodes in flight (0: a quarter of the
    // machine's memory).
    // `encoder`, when given, puts each file's bytes into blocks
    // (EncodeInsertFileData), summed when `sum`.
    InsertReadAhead(const wxArrayString& files, const wxSize& thumbBox, unsigned workers = 0,
                    size_t window = 64, std::uint64_t memoryBudget = 0,
                    ptImageDataEncoder encoder = nullptr, bool sum = false);

    // The bytes of encoded files that may wait for their commit.
    static constexpr std::uint64_t kDataBudget = 256ull * 1024 * 1024;
    // Stops the workers (files not read yet are dropped) and joins them.
    ~InsertReadAhead();
    InsertReadAhead(const InsertReadAhead&) = delete;
    InsertReadAhead& operator=(const InsertReadAhead&) = delete;

    // The prepared file at `index`, waiting until a worker has read it.
    // REQUIRES: called with 0, 1, 2, ... in order, each index once.
    PreparedInsert Take(size_t index);

    unsigned WorkerCount() const { return static_cast<unsigned>(m_threads.size()); }
    // The most bytes that decodes in flight held at one time so far.
    std::uint64_t PeakDecodeBytes();

    // The bytes a decode of a picture of `declared` size may take.
    static std::uint64_t DecodeBytes(const wxSize& declared);

private:
    void Work();
    void Reserve(std::uint64_t bytes);
    void Release(std::uint64_t bytes);
    // Waits until `bytes` more of encoded data for file `index` fit the data
    // budget; false when the read-ahead stops.
    bool HoldData(size_t index, std::uint64_t bytes);

    wxArrayString m_files;
    wxSize m_thumbBox;
    size_t m_window;
    std::vector<std::unique_ptr<PreparedInsert>> m_slots;
    std::mutex m_mutex;
    std::condition_variable m_ready;     // a slot was filled
    std::condition_variable m_progress;  // the commit moved on, or stop
    size_t m_next = 0;                   // the next file a worker takes
    size_t m_taken = 0;                  // files the commit has taken
    bool m_stop = false;
    std::uint64_t m_budget = 0;
    std::uint64_t m_inFlight = 0;  // bytes set aside by decodes running now
    std::uint64_t m_peak = 0;
    std::condition_variable m_memory;  // a decode finished
    ptImageDataEncoder m_encoder = nullptr;
    bool m_sum = false;
    std::uint64_t m_dataHeld = 0;            // bytes of encoded files not taken yet
    std::vector<std::uint64_t> m_dataBytes;  // each file's share of m_dataHeld
    std::vector<std::thread> m_threads;
};

// One batch of files inserted in list order, by either road: with one worker
// (or one file) each file is read when it is inserted (InsertImageFileInto);
// with more, the files are read ahead by an InsertReadAhead. Insert(i) must
// be called for 0, 1, 2, ... in order; a batch may stop early at any index.
//
// A durable commit per entry costs more than a stored picture's write, so the
// entries are committed in groups of at most kGroupEntries, kGroupSeconds or
// kGroupBytes of stored files (one catalog transaction each: a commit flushes
// its group's data to the disk, and smaller flushes leave the read-ahead
// working while the calling thread waits for them); the last group is committed when the batch
// ends or is destroyed. A killed program loses at most the last group. Files
// to remove after their insert are removed only once their group committed;
// a group that fails to commit keeps its files. With the properties dialog
// each entry is committed on its own, so no transaction stays open while the
// user answers.
//
// The read-ahead starts at the first Insert: when its options store the
// files in a catalog with an image data encoder, the workers encode the
// files' data too, and the commit only writes the blocks.
class InsertBatch {
public:
    static constexpr size_t kGroupEntries = 200;
    static constexpr double kGroupSeconds = 1.0;
    static constexpr long long kGroupBytes = 64ll * 1024 * 1024;

    // `workers` 0: one per core; 1: the one-at-a-time road.
    InsertBatch(const wxArrayString& files, const wxSize& thumbBox, unsigned workers);
    // Commits the open group (Finish).
    ~InsertBatch();
    InsertBatch(const InsertBatch&) = delete;
    InsertBatch& operator=(const InsertBatch&) = delete;

    // REQUIRES: the same catalog for every index of the batch.
    bool Insert(size_t index, ptPhotheca* catalog, const InsertFileOptions& options,
                InsertFileHooks& hooks, MetaDataApplier& applier, bool* cancel);
    // Commits the open group and removes its files. False when the commit
    // failed (logged; its files are kept).
    bool Finish();
    unsigned WorkerCount() const { return m_workers; }

private:
    bool InsertOne(size_t index, ptPhotheca* catalog, const InsertFileOptions& options,
                   InsertFileHooks& hooks, MetaDataApplier& applier, bool* cancel);

    wxArrayString m_files;
    wxSize m_thumbBox;
    unsigned m_workers = 1;  // of the read-ahead; 1: none
    std::unique_ptr<InsertReadAhead> m_ahead;
    ptPhotheca* m_catalog = nullptr;  // of the open group
    bool m_open = false;
    size_t m_entries = 0;         // added in the open group
    long long m_storedBytes = 0;  // of the files stored in the open group
    std::chrono::steady_clock::time_point m_started;
    std::vector<PendingRemoval> m_removals;
    // Device and inode of the files in m_removals.
    std::set<std::pair<unsigned long, unsigned long>> m_removedFiles;
};

#endif  // INTAKE_INSERT_PIPELINE_H
