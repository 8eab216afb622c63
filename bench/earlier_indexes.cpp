// Benchmark of the first open of an XBase Photheca whose indexes an earlier version
// wrote (no format mark): the open walks every index and takes emptied leaves out. Each
// open is timed on a fresh copy of the earlier files, twice: cold (every file of the
// copy written to disk with fsync and then evicted from the page cache with
// posix_fadvise(POSIX_FADV_DONTNEED), as after a restart) and cached (every file read
// once before). Beside them, in the same run: the open after the first one, an open that
// rebuilds every index from its table (the other way to bring the indexes up to date),
// and the floor, every index file read whole.
//
// Usage: earlier_indexes [folder | entries] [runs] [kept]
//   folder: holds bench.phb and its files as an earlier version wrote them, which are
//     copied and never changed. To make them, build bench/earlier_gen.cpp and
//     bench/earlier_catalog.h against the catalog library of that version (for example
//     commit 8a2ef67, whose deletes left emptied leaves: `git worktree add <dir> 8a2ef67`,
//     copy the two files into its bench folder, add
//     `add_executable(earlier_gen earlier_gen.cpp)` and
//     `target_link_libraries(earlier_gen PRIVATE catalog lv_warnings)` to its
//     bench/CMakeLists.txt, build the target earlier_gen there), then run
//     `earlier_gen <folder>/bench.phb 1000000`.
//   entries (default 200000): today's engine writes the Photheca into a fresh folder in
//     /tmp and the format marks are taken from its indexes (the walk is the same, but
//     today's deletes leave no emptied leaves to take out).
//   runs (default 3): each figure is the fastest and the slowest of that many opens.
//   kept: a folder (made afresh) that receives the files as the first open left them,
//     to compare what two builds of the engine write.
#include "catalog/xbase/ndx_format.h"
#include "foundation/memory_setup.h"

#include "bench_timing.h"
#include "earlier_catalog.h"

#include <wx/init.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using lvbench::Clock;
using lvbench::Millis;

std::vector<std::string> Files(const std::string& folder, bool indexesOnly) {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && (!indexesOnly || entry.path().extension() == ".ndx"))
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// Sets one header byte of every index file of `folder`.
void SetHeaderByte(const std::string& folder, std::size_t offset, char value) {
    for (const std::string& file : Files(folder, true)) {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(offset));
        f.put(value);
    }
}

// The bytes of `file` in the page cache.
std::uintmax_t ResidentBytes(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0) return 0;
    struct stat st {};
    std::uintmax_t resident = 0;
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        const std::size_t size = static_cast<std::size_t>(st.st_size);
        void* map = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
        if (map != MAP_FAILED) {
            const long page = ::sysconf(_SC_PAGESIZE);
            std::vector<unsigned char> in((size + page - 1) / page);
            if (::mincore(map, size, in.data()) == 0)
                for (unsigned char p : in) resident += (p & 1) ? static_cast<unsigned>(page) : 0;
            ::munmap(map, size);
        }
    }
    ::close(fd);
    return resident;
}

// Every file of `folder` on disk and out of the page cache (cold), or read into it.
// Answers the bytes still cached after an eviction.
std::uintmax_t Settle(const std::string& folder, bool cold) {
    std::vector<char> buffer(1 << 20);
    std::uintmax_t resident = 0;
    for (const std::string& file : Files(folder, false)) {
        const int fd = ::open(file.c_str(), O_RDONLY);
        if (fd < 0) continue;
        if (cold) {
            ::fsync(fd);
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        } else {
            while (::read(fd, buffer.data(), buffer.size()) > 0) {
            }
        }
        ::close(fd);
        if (cold) resident += ResidentBytes(file);
    }
    return resident;
}

// Milliseconds to read every index file of `folder` whole; their size in `bytes`.
double ReadIndexFiles(const std::string& folder, std::uintmax_t& bytes) {
    bytes = 0;
    std::vector<char> buffer(1 << 20);
    const auto start = Clock::now();
    for (const std::string& file : Files(folder, true)) {
        const int fd = ::open(file.c_str(), O_RDONLY);
        if (fd < 0) continue;
        ssize_t got = 0;
        while ((got = ::read(fd, buffer.data(), buffer.size())) > 0)
            bytes += static_cast<std::uintmax_t>(got);
        ::close(fd);
    }
    return Millis(Clock::now() - start);
}

// A line of /proc/self/status in MB ("VmRSS", "VmHWM").
double StatusMb(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, name.size() + 1, name + ":") == 0)
            return std::atof(line.c_str() + name.size() + 1) / 1024.0;
    return 0;
}

// The process's peak resident size starts again from its present size.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

double TimedOpen(const std::string& folder) {
    StopWordFilter stopWords;
    xbPhotheca catalog(&stopWords);
    const auto start = Clock::now();
    if (!catalog.Open(wxString::FromUTF8(folder) + "/bench.phb"))
        lvbench::FailWith("open", catalog);
    const double ms = Millis(Clock::now() - start);
    catalog.Close();
    return ms;
}

// A fresh copy of the earlier files in `work`.
void CopySet(const std::string& from, const std::string& work) {
    fs::remove_all(work);
    fs::copy(from, work, fs::copy_options::recursive);
}

struct Span {
    double least = 0;
    double most = 0;
    void Add(double ms, bool first) {
        least = first ? ms : std::min(least, ms);
        most = first ? ms : std::max(most, ms);
    }
    std::string Text() const {
        char text[48];
        std::snprintf(text, sizeof text, "%8.0f-%-8.0f", least, most);
        return text;
    }
};

void Row(const char* what, const Span& cold, const Span& cached) {
    std::printf("  %-48s %17s %17s\n", what, cold.Text().c_str(), cached.Text().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    KeepFreedFramesForReuse();
    wxInitializer init;
    if (!init.IsOk()) return 1;
    const std::string given = argc > 1 ? argv[1] : "200000";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::string kept = argc > 3 ? argv[3] : "";
    std::string earlier;
    bool madeHere = false;
    if (fs::is_directory(given)) {
        earlier = fs::absolute(given).string();
        if (!fs::exists(earlier + "/bench.phb")) {
            std::fprintf(stderr, "%s holds no bench.phb\n", earlier.c_str());
            return 1;
        }
        std::printf("earlier files of %s\n", earlier.c_str());
    } else {
        const long entries = std::atol(given.c_str());
        char pattern[] = "/tmp/earlier-indexes-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) return 1;
        earlier = pattern;
        madeHere = true;
        const auto start = Clock::now();
        const long deleted =
            lvbench::WriteEarlierCatalog(wxString::FromUTF8(earlier) + "/bench.phb", entries);
        SetHeaderByte(earlier, ndx_format::kFormatOffset, 0);
        std::printf(
            "%ld entries written by today's engine, %ld deleted, in %.1f s; format "
            "marks taken away\n",
            entries, deleted, Millis(Clock::now() - start) / 1000.0);
    }
    const std::string work = earlier + "-work";

    Span floorCold, floorCached, firstCold, firstCached, afterCold, afterCached, rebuildCold,
        rebuildCached;
    std::uintmax_t bytes = 0;
    std::uintmax_t resident = 0;
    double before = 0;
    double peak = 0;
    for (int run = 0; run < runs; ++run) {
        const bool first = run == 0;
        for (bool cold : {true, false}) {
            CopySet(earlier, work);
            resident = std::max(resident, Settle(work, cold));
            (cold ? floorCold : floorCached).Add(ReadIndexFiles(work, bytes), first);
            Settle(work, cold);
            // The memory of the first open of the run: what later opens free stays with
            // the process for reuse and would hide it.
            const bool measure = first && cold;
            if (measure) {
                before = StatusMb("VmRSS");
                ResetPeak();
            }
            (cold ? firstCold : firstCached).Add(TimedOpen(work), first);
            if (measure) peak = StatusMb("VmHWM");
            if (measure && !kept.empty()) {
                fs::remove_all(kept);
                fs::copy(work, kept, fs::copy_options::recursive);
            }
            Settle(work, cold);
            (cold ? afterCold : afterCached).Add(TimedOpen(work), first);
            SetHeaderByte(work, ndx_format::kIncompleteFlagOffset, 1);
            Settle(work, cold);
            (cold ? rebuildCold : rebuildCached).Add(TimedOpen(work), first);
        }
    }
    fs::remove_all(work);
    if (madeHere) fs::remove_all(earlier);

    std::printf(
        "%d runs; index files %.0f MB; at most %.1f MB of the copy still cached after "
        "an eviction\n",
        runs, static_cast<double>(bytes) / 1e6, static_cast<double>(resident) / 1e6);
    std::printf("  %-48s %17s %17s\n", "ms", "cold", "cached");
    Row("floor: every index file read whole", floorCold, floorCached);
    Row("first open (the indexes brought to today's rule)", firstCold, firstCached);
    Row("the open after it", afterCold, afterCached);
    Row("open that rebuilds every index from its table", rebuildCold, rebuildCached);
    std::printf("peak resident size during the first cold open %.0f MB, %.0f MB before it\n", peak,
                before);
    return 0;
}
