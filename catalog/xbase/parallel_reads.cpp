/*
 * Hands out positioned reads through one atomic word, so taking a piece needs no lock. ReadAll
 * stores the piece array and a zero finished count, then publishes the claim word, and that order
 * is what lets a helper use them. Caller and helpers then run the same loop, ReadWhileAny, until
 * the pieces are taken, and the caller waits for the finished count. The mutex and the two
 * condition variables serve only threads that gave up busy waiting.
 */
#include "catalog/xbase/file_io_internal.h"
#include "catalog/xbase/parallel_reads_internal.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace xbdetail {

namespace {

using Clock = std::chrono::steady_clock;

// How long a thread waits busily for work, or for the last pieces, before it sleeps.
constexpr auto kBusyWait = std::chrono::microseconds(500);

// Call number in the upper 32 bits, count in bits 16 to 31, next piece in bits 0 to 15: call 3
// with 5 pieces, 2 of them taken, is 3 << 32 | 5 << 16 | 2. Next never passes count, so adding 1
// cannot carry into the count.
constexpr std::uint64_t kFieldMask = 0xffff;
constexpr std::size_t kMostPiecesAtOnce = kFieldMask;

std::uint64_t CallOf(std::uint64_t claim) {
    return claim >> 32;
}
std::size_t CountOf(std::uint64_t claim) {
    return static_cast<std::size_t>((claim >> 16) & kFieldMask);
}
std::size_t NextOf(std::uint64_t claim) {
    return static_cast<std::size_t>(claim & kFieldMask);
}
bool AnyLeft(std::uint64_t claim) {
    return NextOf(claim) < CountOf(claim);
}

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Waits busily until done() holds or kBusyWait has passed; true when it holds.
template <class Done>
bool BusyWait(Done done) {
    const Clock::time_point until = Clock::now() + kBusyWait;
    for (unsigned round = 1;; ++round) {
        if (done()) return true;
        Pause();
        // The clock is read only every 64th round, and one last test catches work that arrived at
        // the deadline.
        if (round % 64 == 0 && Clock::now() > until) return done();
    }
}

}  // namespace

ParallelReads::ParallelReads(const File& file, unsigned helpers) : m_file(file) {
    for (unsigned k = 0; k < helpers; ++k) {
        try {
            m_helpers.emplace_back([this] { Serve(); });
        } catch (const std::system_error&) {
            break;
        }
    }
}

ParallelReads::~ParallelReads() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit.store(true);
    }
    m_work.notify_all();
    for (std::thread& helper : m_helpers) helper.join();
}

unsigned ParallelReads::HelpersForThisMachine() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return std::min(cores, 4u) - 1;
}

void ParallelReads::ReadWhileAny() {
    std::uint64_t claim = m_claim.load();
    while (AnyLeft(claim)) {
        // A failed exchange reloads claim, so the loop tests the new value; a claim from an
        // earlier call fails on its call number.
        if (!m_claim.compare_exchange_weak(claim, claim + 1)) continue;
        // The call cannot end before this piece is finished, so its pieces stay.
        Piece& piece = m_pieces[NextOf(claim)];
        piece.failed = !m_file.ReadShared(piece.offset, piece.out, piece.size, piece.got);
        if (m_finished.fetch_add(1) + 1 == CountOf(claim) && m_callerSleeping.load()) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done.notify_one();
        }
        claim = m_claim.load();
    }
}

void ParallelReads::Serve() {
    for (;;) {
        ReadWhileAny();
        if (m_quit.load()) return;
        if (BusyWait([this] { return m_quit.load() || AnyLeft(m_claim.load()); })) continue;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_sleepingHelpers.fetch_add(1);
        // The sleeper is counted before the claim is tested, so either ReadAll sees the sleeper or
        // the sleeper sees the new claim.
        m_work.wait(lock, [this] { return m_quit.load() || AnyLeft(m_claim.load()); });
        m_sleepingHelpers.fetch_sub(1);
    }
}

void ParallelReads::ReadAll(std::vector<Piece>& pieces) {
    // With 70000 pieces the first round takes 65535 and the second 4465, since the count field has
    // 16 bits.
    for (std::size_t start = 0; start < pieces.size(); start += kMostPiecesAtOnce) {
        const std::size_t count = std::min(kMostPiecesAtOnce, pieces.size() - start);
        m_pieces = pieces.data() + start;
        m_finished.store(0);
        const std::uint64_t call = CallOf(m_claim.load()) + 1;
        m_claim.store(call << 32 | static_cast<std::uint64_t>(count) << 16);
        if (count > 1 && m_sleepingHelpers.load() > 0) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_work.notify_all();
        }
        ReadWhileAny();
        auto finished = [&] { return m_finished.load() == count; };
        if (!BusyWait(finished)) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_callerSleeping.store(true);
            m_done.wait(lock, finished);
            m_callerSleeping.store(false);
        }
    }
}

}  // namespace xbdetail
