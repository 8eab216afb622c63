// The read-ahead road of a batch insert. See insert_pipeline.h.
#include "intake/insert_pipeline.h"

#include "app/thumbnail_helpers.h"
#include "catalog/photheca.h"
#include "foundation/platform_helpers.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <sys/stat.h>

namespace {

// The least budget for decodes in flight, also taken when the machine's
// memory cannot be read.
constexpr std::uint64_t kMinimumBudget = 256ull * 1024 * 1024;
// What a file whose size the ping could not give is taken to need.
constexpr std::uint64_t kUnknownPixels = 24000000;

}  // namespace

InsertReadAhead::InsertReadAhead(const wxArrayString& files, const wxSize& thumbBox,
                                 unsigned workers, size_t window, std::uint64_t memoryBudget,
                                 ptImageDataEncoder encoder, bool sum)
    : m_thumbBox(thumbBox),
      m_window(std::max<size_t>(window, 1)),
      m_slots(files.size()),
      m_encoder(encoder),
      m_sum(sum),
      m_dataBytes(files.size(), 0) {
    m_budget = memoryBudget;
    if (m_budget == 0) m_budget = std::max<std::uint64_t>(GetTotalMemory() / 4, kMinimumBudget);
    // Deep copies: no string is shared with the calling thread.
    for (const wxString& file : files) m_files.Add(wxString(file.wc_str()));
    if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
    workers = static_cast<unsigned>(std::min<size_t>(workers, std::max<size_t>(files.size(), 1)));
    ThumbnailThreadsOnce::Enter();
    for (unsigned i = 0; i < workers; ++i) m_threads.emplace_back([this] { Work(); });
}

InsertReadAhead::~InsertReadAhead() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_progress.notify_all();
    m_memory.notify_all();
    for (std::thread& thread : m_threads) thread.join();
    ThumbnailThreadsOnce::Leave();
}

void InsertReadAhead::Work() {
    for (;;) {
        size_t index;
        wxString file;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_progress.wait(lock, [this] {
                return m_stop || m_next >= m_files.size() || m_next < m_taken + m_window;
            });
            if (m_stop || m_next >= m_files.size()) return;
            index = m_next++;
            file = wxString(m_files[index].wc_str());
        }
        auto prepared =
            std::make_unique<PreparedInsert>(PrepareInsertFile(file, m_thumbBox, false));
        if (prepared->statOk) {
            const wxSize declared = imImage::GetImageSize(file);
            const std::uint64_t bytes =
                imImage::ExceedsPixelLimit(declared) ? 0 : DecodeBytes(declared);
            Reserve(bytes);
            DecodeInsertFile(*prepared, m_thumbBox, &declared);
            Release(bytes);
            // A file the commit refuses anyway is not read again.
            if (m_encoder != nullptr && prepared->thumbnailOk && prepared->encodedOk &&
                !prepared->tooLarge) {
                const std::uint64_t data = static_cast<std::uint64_t>(prepared->dataSize);
                if (!HoldData(index, data)) return;
                EncodeInsertFileData(*prepared, m_encoder, m_sum);
                if (!prepared->data) {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_dataHeld -= m_dataBytes[index];
                    m_dataBytes[index] = 0;
                }
            }
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_slots[index] = std::move(prepared);
        }
        m_ready.notify_all();
    }
}

std::uint64_t InsertReadAhead::DecodeBytes(const wxSize& declared) {
    // The library's pixels (8 bytes each at 16-bit quanta) and as much again
    // for the copies a thumbnail's conversion and scaling make. A size the
    // ping could not give counts as a large photograph.
    const std::uint64_t pixels =
        declared.x > 0 && declared.y > 0
            ? static_cast<std::uint64_t>(declared.x) * static_cast<std::uint64_t>(declared.y)
            : kUnknownPixels;
    return pixels * sizeof(PixelPacket) * 2;
}

void InsertReadAhead::Reserve(std::uint64_t bytes) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_memory.wait(lock, [this, bytes] {
        return m_stop || m_inFlight == 0 || m_inFlight + bytes <= m_budget;
    });
    m_inFlight += bytes;
    m_peak = std::max(m_peak, m_inFlight);
}

void InsertReadAhead::Release(std::uint64_t bytes) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_inFlight -= bytes;
    }
    m_memory.notify_all();
}

bool InsertReadAhead::HoldData(size_t index, std::uint64_t bytes) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // The file the commit takes next never waits: the files after it that
    // hold the budget are released only once it is taken.
    m_progress.wait(lock, [this, index, bytes] {
        return m_stop || index <= m_taken || m_dataHeld == 0 || m_dataHeld + bytes <= kDataBudget;
    });
    if (m_stop) return false;
    m_dataHeld += bytes;
    m_dataBytes[index] = bytes;
    return true;
}

std::uint64_t InsertReadAhead::PeakDecodeBytes() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_peak;
}

PreparedInsert InsertReadAhead::Take(size_t index) {
    std::unique_ptr<PreparedInsert> prepared;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_ready.wait(lock, [this, index] { return m_slots[index] != nullptr; });
        prepared = std::move(m_slots[index]);
        m_taken = index + 1;
        m_dataHeld -= m_dataBytes[index];
        m_dataBytes[index] = 0;
    }
    m_progress.notify_all();
    return std::move(*prepared);
}

namespace {

bool StillAsRead(const PreparedInsert& prepared) {
    const bool exists = !prepared.fileName.empty() && wxFileName::FileExists(prepared.fileName);
    if (exists != prepared.validName) return false;
    if (!exists) return true;
    wxDateTime created, modified;
    long size = 0;
    const bool statOk = ReadFileTimes(prepared.fileName, &created, &modified, &size);
    if (statOk != prepared.statOk) return false;
    return !statOk || (size == prepared.dataSize && modified == prepared.modified &&
                       created == prepared.created);
}

}  // namespace

InsertBatch::InsertBatch(const wxArrayString& files, const wxSize& thumbBox, unsigned workers)
    : m_files(files), m_thumbBox(thumbBox) {
    if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
    // As many as InsertReadAhead starts.
    if (workers > 1 && files.size() > 1)
        m_workers = static_cast<unsigned>(std::min<size_t>(workers, files.size()));
}

InsertBatch::~InsertBatch() {
    Finish();
}

bool InsertBatch::Insert(size_t index, ptPhotheca* catalog, const InsertFileOptions& options,
                         InsertFileHooks& hooks, MetaDataApplier& applier, bool* cancel) {
    if (options.editProperties) {
        Finish();
        return InsertOne(index, catalog, options, hooks, applier, cancel);
    }
    if (!m_open) {
        // A catalog that cannot begin a transaction stores each entry on its own.
        m_open = catalog->BeginTransaction();
        m_catalog = catalog;
        m_started = std::chrono::steady_clock::now();
    }
    // A file listed twice whose first insert waits for its removal: the group
    // is committed first, so the second insert finds what the first left.
    if (!m_removedFiles.empty()) {
        struct stat status;
        if (stat(m_files[index].fn_str(), &status) == 0 &&
            m_removedFiles.count({status.st_dev, status.st_ino}) != 0) {
            Finish();
            return Insert(index, catalog, options, hooks, applier, cancel);
        }
    }
    InsertFileOptions grouped = options;
    if (m_open) grouped.removeLater = &m_removals;
    const size_t queued = m_removals.size();
    const bool added = InsertOne(index, catalog, grouped, hooks, applier, cancel);
    if (added) {
        ++m_entries;
        struct stat status;
        if (options.copyFiles && stat(m_files[index].fn_str(), &status) == 0)
            m_storedBytes += static_cast<long long>(status.st_size);
    }
    for (size_t i = queued; i < m_removals.size(); ++i) {
        struct stat status;
        if (stat(m_removals[i].fileName.fn_str(), &status) == 0)
            m_removedFiles.insert({status.st_dev, status.st_ino});
    }
    if (!m_open || m_entries >= kGroupEntries || m_storedBytes >= kGroupBytes ||
        std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count() >=
            kGroupSeconds)
        Finish();
    return added;
}

bool InsertBatch::Finish() {
    std::vector<PendingRemoval> removals;
    removals.swap(m_removals);
    m_removedFiles.clear();
    const size_t entries = m_entries;
    m_entries = 0;
    m_storedBytes = 0;
    if (m_open) {
        m_open = false;
        if (!m_catalog->CommitTransaction()) {
            wxLogError(_("Unable to store the last %ld inserted entries: %s"),
                       static_cast<long>(entries), m_catalog->GetLastErrorText());
            return false;
        }
    }
    RemoveCommittedFiles(removals);
    return true;
}

bool InsertBatch::InsertOne(size_t index, ptPhotheca* catalog, const InsertFileOptions& options,
                            InsertFileHooks& hooks, MetaDataApplier& applier, bool* cancel) {
    if (m_workers > 1 && !m_ahead) {
        const ptImageDataEncoder encoder =
            options.copyFiles ? catalog->GetImageDataEncoder() : nullptr;
        m_ahead.reset(new InsertReadAhead(m_files, m_thumbBox, m_workers, 64, 0, encoder,
                                          options.copyFiles && options.removeFiles));
    }
    if (!m_ahead)
        return InsertImageFileInto(catalog, m_files[index], options, hooks, applier, cancel);
    PreparedInsert prepared = m_ahead->Take(index);
    // A file that changed since it was read (an earlier file of the batch may
    // have been the same one, stored and removed) is read again now, as the
    // one-at-a-time road would read it.
    if (!StillAsRead(prepared))
        return InsertImageFileInto(catalog, m_files[index], options, hooks, applier, cancel);
    return CommitInsertFile(catalog, prepared, options, hooks, applier, cancel);
}
